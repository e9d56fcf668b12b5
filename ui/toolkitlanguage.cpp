#include "ui/toolkitlanguage.h"

#include <clocale>
#include <cstdlib>
#include <string>
#include <string_view>

#include <wx/translation.h>

namespace {

// The Chinese locale tried when the desktop's is another language.
constexpr const char* kChineseLocale = "zh_CN.UTF-8";

bool IsChinese(std::string_view language) { return language.substr(0, 2) == "zh"; }

// "zh_CN.UTF-8@modifier" -> "zh_CN": the form message catalogues are named by.
std::string LanguageOf(std::string_view locale)
{
    const size_t end = locale.find_first_of(".@");
    return std::string(locale.substr(0, end));
}

} // namespace

bool UseChineseToolkitTexts()
{
    // A desktop locale that is not installed leaves the locale as it was.
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");

    const char* current = std::setlocale(LC_MESSAGES, nullptr);
    std::string messages = current != nullptr ? current : "C";
    if (!IsChinese(messages)) {
        if (std::setlocale(LC_MESSAGES, kChineseLocale) == nullptr)
            return false;
        messages = kChineseLocale;
    }
    const std::string language = LanguageOf(messages);
    // LANGUAGE, the desktop's list of languages for messages, goes before
    // the locale: an English desktop's list would keep the dialogs English.
    const char* preferred = std::getenv("LANGUAGE");
    if (preferred != nullptr && *preferred != '\0' && !IsChinese(preferred))
        setenv("LANGUAGE", language.c_str(), 1);
    // Setting the locale again makes the message look-ups read LANGUAGE anew.
    std::setlocale(LC_MESSAGES, messages.c_str());

    auto* translations = new wxTranslations;
    translations->SetLanguage(wxString::FromUTF8(language));
    translations->AddStdCatalog();
    wxTranslations::Set(translations);
    return true;
}
