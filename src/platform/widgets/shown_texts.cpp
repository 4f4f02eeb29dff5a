/*
 * Walks a window's widget tree and gathers the texts its widgets hold, each with a name that helps
 * to find the widget. One collector serves the whole walk: it reads the window first, then each
 * descendant that belongs to it and is not hidden within it, and goes on from widgets into their
 * actions, menus and item models. The actions already read are remembered across the walk, so one
 * shared by a menu and a tool bar is reported once. The search for CJK characters is a filter over
 * that same list.
 */
#include "platform/widgets/shown_texts.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <set>

namespace korvex::platform {

namespace {

// Tables of thousands of rows (the traffic log) are read far enough to show what they hold.
constexpr int kMostRows = 500;

// An object without a name is found through its nearest named ancestor: an unnamed QLabel
// somewhere inside "EditBox" becomes "EditBox/QLabel". With no named ancestor the class name
// stands alone.
QString NameOf(const QObject& object) {
    if (!object.objectName().isEmpty()) return object.objectName();
    QString name = object.metaObject()->className();
    for (const QObject* p = object.parent(); p; p = p->parent())
        if (!p->objectName().isEmpty()) return p->objectName() + "/" + name;
    return name;
}

class Collector {
  public:
    std::vector<ShownText> Texts;

    // Texts of nothing but white space are dropped; the others are kept untrimmed, as the widget
    // holds them.
    void Add(const QObject& where, const QString& text) {
        if (!text.trimmed().isEmpty()) Texts.push_back({NameOf(where), text});
    }

    void Actions(const QObject& owner, const QList<QAction*>& actions) {
        for (QAction* a : actions) {
            // The insertion comes last, so an action skipped as hidden or as a separator is not
            // marked as seen. Skipping a seen action also skips its menu, which ends the recursion
            // should menus ever lead back to each other.
            if (!a->isVisible() || a->isSeparator() || !m_seen.insert(a).second) continue;
            const QObject& where = a->objectName().isEmpty() ? owner : *a;
            Add(where, a->text());
            // Without a tip of its own, an action gets one from Qt made of its text less the
            // mnemonic mark: "&Open" has the tip "Open". Such a tip would only repeat the text.
            if (a->toolTip() != a->text() && a->toolTip() != QString(a->text()).remove('&'))
                Add(where, a->toolTip());
            Add(where, a->statusTip());
            if (QMenu* menu = a->menu()) {
                Add(*menu, menu->title());
                Actions(*menu, menu->actions());
            }
        }
    }

    void Model(const QAbstractItemView& view) {
        const QAbstractItemModel* model = view.model();
        if (!model) return;
        // Only the rows directly under the view's root index are read, so the nested rows of a
        // tree are not reached. The limit holds for rows; columns are read in full.
        const int rows = std::min(model->rowCount(view.rootIndex()), kMostRows);
        const int columns = model->columnCount(view.rootIndex());
        const auto* table = qobject_cast<const QTableView*>(&view);
        // Hidden headers and hidden rows or columns are asked of table views alone. Any other view
        // has its column headers read and its row headers left out.
        const bool horizontal = !table || !table->horizontalHeader()->isHidden();
        const bool vertical = table && !table->verticalHeader()->isHidden();
        for (int c = 0; c < columns && horizontal; ++c) {
            if (table && table->isColumnHidden(c)) continue;
            Add(view, model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
            Add(view, model->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString());
        }
        for (int r = 0; r < rows; ++r) {
            if (table && table->isRowHidden(r)) continue;
            if (vertical) Add(view, model->headerData(r, Qt::Vertical, Qt::DisplayRole).toString());
            for (int c = 0; c < columns; ++c) {
                if (table && table->isColumnHidden(c)) continue;
                const QModelIndex i = model->index(r, c, view.rootIndex());
                Add(view, i.data(Qt::DisplayRole).toString());
                Add(view, i.data(Qt::ToolTipRole).toString());
            }
        }
    }

    // The tests are separate rather than an else chain, because one widget can match several and
    // its tips are wanted whatever its kind. The line edit inside a spin box is a child widget of
    // its own and gets its own call.
    void Widget(const QWidget& w) {
        if (w.isWindow()) Add(w, w.windowTitle());
        Add(w, w.toolTip());
        Add(w, w.statusTip());
        if (const auto* l = qobject_cast<const QLabel*>(&w)) Add(w, l->text());
        if (const auto* b = qobject_cast<const QAbstractButton*>(&w)) Add(w, b->text());
        if (const auto* g = qobject_cast<const QGroupBox*>(&w)) Add(w, g->title());
        if (const auto* e = qobject_cast<const QLineEdit*>(&w)) {
            Add(w, e->text());
            Add(w, e->placeholderText());
        }
        if (const auto* e = qobject_cast<const QTextEdit*>(&w)) Add(w, e->toPlainText());
        if (const auto* e = qobject_cast<const QPlainTextEdit*>(&w)) Add(w, e->toPlainText());
        if (const auto* s = qobject_cast<const QSpinBox*>(&w)) {
            Add(w, s->prefix());
            Add(w, s->suffix());
            Add(w, s->specialValueText());
        }
        if (const auto* s = qobject_cast<const QDoubleSpinBox*>(&w)) {
            Add(w, s->prefix());
            Add(w, s->suffix());
            Add(w, s->specialValueText());
        }
        // Every item is read, not just the current one, as the closed list would hide the rest.
        if (const auto* c = qobject_cast<const QComboBox*>(&w))
            for (int i = 0; i < c->count(); ++i) Add(w, c->itemText(i));
        if (const auto* t = qobject_cast<const QTabBar*>(&w))
            for (int i = 0; i < t->count(); ++i) {
                Add(w, t->tabText(i));
                Add(w, t->tabToolTip(i));
            }
        if (const auto* p = qobject_cast<const QProgressBar*>(&w); p && p->isTextVisible())
            Add(w, p->text());
        // A header's texts are its table's.
        if (const auto* v = qobject_cast<const QAbstractItemView*>(&w);
            v && !qobject_cast<const QHeaderView*>(&w))
            Model(*v);
        if (const auto* bar = qobject_cast<const QMenuBar*>(&w)) Actions(w, bar->actions());
        if (const auto* bar = qobject_cast<const QToolBar*>(&w)) Actions(w, bar->actions());
        // A widget's own actions (a context menu), whatever kind of widget it is.
        if (!qobject_cast<const QMenuBar*>(&w) && !qobject_cast<const QToolBar*>(&w) &&
            !qobject_cast<const QMenu*>(&w))
            Actions(w, w.actions());
    }

  private:
    // Pointers serve for identity only, and the set lives no longer than one walk.
    std::set<const QAction*> m_seen;
};

}  // namespace

// `window` must be a top-level widget: a descendant counts only if its window() is exactly this
// one. That test also leaves out the contents of an owned dialog, whose children findChildren
// returns too.
std::vector<ShownText> ShownTexts(const QWidget& window) {
    Collector c;
    c.Widget(window);
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        // A window of its own (a dialog the window owns) is checked as that window.
        if (w->isWindow()) continue;
        // isVisibleTo asks whether the widget would show if the window did, so a window not yet on
        // the screen can be read as well.
        if (!w->isVisibleTo(&window) || w->window() != &window) continue;
        c.Widget(*w);
    }
    return c.Texts;
}

bool HasCjk(const QString& text) {
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // The test goes by UTF-16 unit. Characters from U+20000 to U+2FFFF take two units, and the
        // first lies in d840 to d87f: U+20000 is d840 dc00. Finding that first half is enough.
        if ((u >= 0x3000 && u <= 0x303f) || (u >= 0x3400 && u <= 0x4dbf) ||
            (u >= 0x4e00 && u <= 0x9fff) || (u >= 0xff00 && u <= 0xffef) ||
            (u >= 0x3040 && u <= 0x30ff) || (u >= 0xac00 && u <= 0xd7af) ||
            (u >= 0xd840 && u <= 0xd87f))  // the planes of the rarer ideographs
            return true;
    }
    return false;
}

std::vector<ShownText> CjkTexts(const QWidget& window) {
    std::vector<ShownText> found;
    // The returned list lives until the loop ends and nobody else holds it, so its entries can be
    // moved out.
    for (ShownText& t : ShownTexts(window))
        if (HasCjk(t.Text)) found.push_back(std::move(t));
    return found;
}

}  // namespace korvex::platform
