// Every text a window shows the operator that still holds Chinese: captions, labels, buttons,
// menus and their items, list items, tool tips, group titles, what the QPainter displays hold
// (their "text" property), each named by the widget or action it belongs to. A window in
// English must give none.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTabWidget>
#include <QWidget>

namespace korvex::testing {

inline bool HasChinese(const QString& text) {
    static const QRegularExpression han("[\\x{3000}-\\x{303f}\\x{3400}-\\x{4dbf}\\x{4e00}-\\x{9fff}"
                                        "\\x{ff00}-\\x{ffef}]");
    return han.match(text).hasMatch();
}

inline QStringList ChineseTexts(const QWidget& root) {
    QStringList found;
    auto check = [&found](const QObject& owner, const QString& what, const QString& text) {
        if (HasChinese(text))
            found << (owner.objectName().isEmpty() ? QString(owner.metaObject()->className())
                                                   : owner.objectName()) +
                         " " + what + ": " + text;
    };
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    widgets.prepend(const_cast<QWidget*>(&root));
    for (const QWidget* w : widgets) {
        check(*w, "title", w->windowTitle());
        check(*w, "tool tip", w->toolTip());
        if (auto* l = qobject_cast<const QLabel*>(w)) check(*w, "text", l->text());
        if (auto* b = qobject_cast<const QAbstractButton*>(w)) check(*w, "text", b->text());
        if (auto* g = qobject_cast<const QGroupBox*>(w)) check(*w, "title", g->title());
        if (auto* e = qobject_cast<const QLineEdit*>(w)) {
            check(*w, "text", e->text());
            check(*w, "placeholder", e->placeholderText());
        }
        if (auto* c = qobject_cast<const QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i) check(*w, "item", c->itemText(i));
        if (auto* t = qobject_cast<const QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i) check(*w, "tab", t->tabText(i));
        if (auto* m = qobject_cast<const QMenu*>(w)) check(*w, "menu", m->title());
        // The displays drawn with QPainter keep what they show in a property.
        if (!qobject_cast<const QLabel*>(w) && !qobject_cast<const QLineEdit*>(w) &&
            !qobject_cast<const QAbstractButton*>(w))
            check(*w, "shown", w->property("text").toString());
    }
    for (const QAction* a : root.findChildren<QAction*>()) {
        check(*a, "action", a->text());
        check(*a, "tool tip", a->toolTip() == a->text() ? QString() : a->toolTip());
    }
    return found;
}

}  // namespace korvex::testing
