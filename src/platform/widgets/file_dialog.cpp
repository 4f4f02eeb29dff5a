#include "platform/widgets/file_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include "platform/widgets/text.h"

namespace korvex::platform {

namespace {

QStringList Patterns(const QString& text) {
    QStringList out;
    for (const QString& p : text.split(QRegularExpression("[;\\s]+"), Qt::SkipEmptyParts))
        if (!out.contains(p)) out << p;
    return out;
}

}  // namespace

QString QtFileFilter(std::string_view filter) {
    const QStringList parts = ToQt(filter).split('|');
    QStringList entries;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        QString text = parts[i].trimmed();
        const QStringList patterns = i + 1 < parts.size() ? Patterns(parts[i + 1]) : QStringList{};
        // The patterns the text shows already, in its last parentheses.
        static const QRegularExpression shown("^(.*)\\(([^()]*)\\)\\s*$");
        const QRegularExpressionMatch m = shown.match(text);
        QStringList all = m.hasMatch() ? Patterns(m.captured(2)) : QStringList{};
        for (const QString& p : patterns)
            if (!all.contains(p)) all << p;
        if (all.isEmpty()) all << "*";
        const QString name = m.hasMatch() ? m.captured(1) : text + " ";
        entries << name + "(" + all.join(' ') + ")";
    }
    return entries.join(";;");
}

std::string QtFileDialog::Execute(QWidget* parent, std::string_view filter,
                                  std::string_view defaultExtension) {
    QFileDialog dialog(parent, QString(), m_folder, QtFileFilter(filter));
    dialog.setObjectName(m_kind == Kind::Open ? "OpenDialog1" : "SaveDialog1");
    dialog.setAcceptMode(m_kind == Kind::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(m_kind == Kind::Open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setDefaultSuffix(ToQt(defaultExtension));
    // Modal to its window only: the traffic log beside it stays usable.
    dialog.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty()) return {};
    m_folder = QFileInfo(chosen.first()).absolutePath();
    return FromQt(chosen.first());
}

}  // namespace korvex::platform
