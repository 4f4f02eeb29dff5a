// The English interface of a window, as the tests read it: English installed for the length of
// a test, and every text of the window that still holds a Chinese character.
#pragma once

#include <QCoreApplication>
#include <QWidget>
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "link/catalogue.h"
#include "link/tr.h"
#include "platform/translation.h"
#include "platform/widgets/shown_texts.h"

namespace korvex::testing {

// English from here to the end of the scope; Chinese again after it.
struct EnglishInstalled {
    EnglishInstalled() { platform::InstallLanguageCode(*QCoreApplication::instance(), "en"); }
    ~EnglishInstalled() { platform::InstallLanguageCode(*QCoreApplication::instance(), "zh"); }
    EnglishInstalled(const EnglishInstalled&) = delete;
    EnglishInstalled& operator=(const EnglishInstalled&) = delete;
};

// Whether the text is one of the link's message catalogue that has no English yet: those are
// translated with the catalogue, not by the window that shows them.
inline bool UntranslatedCatalogueText(const QString& shown) {
    const std::string text = shown.toStdString();
    auto in = [&](const auto& table) {
        return std::any_of(table.begin(), table.end(), [&](std::string_view entry) {
            return entry == text && korvex::text::Tr(entry) == entry;
        });
    };
    return in(link::msg::kCatalogue) || in(link::msg::kExceptionTexts) ||
           in(link::msg::kFirmwareErrorTexts) || in(link::msg::kRampSoakTexts);
}

// "widget: text" of every text of the window with a Chinese character, besides the
// catalogue's untranslated ones.
inline std::vector<std::string> ChineseLeft(const QWidget& window) {
    std::vector<std::string> left;
    for (const platform::ShownText& t : platform::CjkTexts(window))
        if (!UntranslatedCatalogueText(t.Text))
            left.push_back((t.Widget + ": " + t.Text).toStdString());
    return left;
}

}  // namespace korvex::testing
