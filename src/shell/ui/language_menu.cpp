#include "shell/ui/language_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <string>

#include "platform/widgets/message_sink.h"
#include "platform/widgets/text.h"
#include "shell/language_setting.h"

namespace korvex::shell {

QMenu* AddLanguageMenu(QMenuBar& bar, QAction* before, platform::MessageSink& messages,
                       QWidget& window, const std::filesystem::path& configFile) {
    struct Entry {
        const char* name;  // the menu item's objectName
        const char* code;  // as [ui] Language holds it
        const char* caption;
    };
    static constexpr Entry kEntries[] = {
        {"LANGZH1", "zh", KX_TR("中文")},
        {"LANGEN1", "en", "English"},
        {"LANGAUTO1", "auto", KX_TR("跟随系统")},
    };
    auto* menu = new QMenu(platform::ToQt(KX_TR("语言")), &bar);
    menu->setObjectName("N3");
    bar.insertMenu(before, menu);
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    const std::string current = LanguageSetting(configFile);
    for (const Entry& e : kEntries) {
        auto* item = new QAction(platform::ToQt(e.caption), group);
        item->setObjectName(e.name);
        item->setCheckable(true);
        item->setChecked(current == e.code);
        menu->addAction(item);
        const std::string code = e.code;
        QObject::connect(
            item, &QAction::triggered, menu, [&messages, &window, configFile, code, group] {
                // The entry saved last; the group has moved its check to the chosen one already.
                const std::string saved = LanguageSetting(configFile);
                const std::string problem = SaveLanguage(configFile, code);
                if (!problem.empty()) {
                    for (QAction* a : group->actions())
                        a->setChecked(a->property("code").toString().toStdString() == saved);
                    messages.Show(&window, problem);
                    return;
                }
                messages.Show(&window, LanguageSavedNotice(code));
            });
        item->setProperty("code", QString::fromLatin1(e.code));
    }
    return menu;
}

}  // namespace korvex::shell
