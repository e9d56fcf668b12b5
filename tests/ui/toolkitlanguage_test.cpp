// The toolkit's own dialogs (file open and save with its overwrite question,
// colour, message box) speak Chinese once the program has chosen its texts'
// language, on a Chinese desktop and on an English one where a Chinese
// locale is installed. Each dialog is shown modally as the program shows it,
// and the labels, buttons and column titles of every dialog window that comes
// up are read off its GTK widgets.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <wx/colordlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/translation.h>

#include "tests/testsupport.h"
#include "tests/windowsupport.h"
#include "ui/toolkitlanguage.h"

namespace {

using namespace std::chrono_literals;
using SDialogTexts = std::vector<std::string>;

// The toolkit's texts are UTF-8; narrow literals here are GB18030.
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }
wxString WxUtf8(const char8_t* text) { return wxString::FromUTF8(Utf8(text)); }

void CollectTexts(GtkWidget* widget, SDialogTexts& texts);

void CollectChild(GtkWidget* widget, gpointer texts) { CollectTexts(widget, *static_cast<SDialogTexts*>(texts)); }

// Labels (a button's too), column titles and the window's title.
void CollectTexts(GtkWidget* widget, SDialogTexts& texts)
{
    const auto add = [&](const char* text) {
        if (text != nullptr && *text != '\0')
            texts.emplace_back(text);
    };
    if (GTK_IS_WINDOW(widget))
        add(gtk_window_get_title(GTK_WINDOW(widget)));
    if (GTK_IS_LABEL(widget))
        add(gtk_label_get_text(GTK_LABEL(widget)));
    if (GTK_IS_BUTTON(widget))
        add(gtk_button_get_label(GTK_BUTTON(widget)));
    if (GTK_IS_TREE_VIEW(widget)) {
        GList* columns = gtk_tree_view_get_columns(GTK_TREE_VIEW(widget));
        for (GList* c = columns; c != nullptr; c = c->next)
            add(gtk_tree_view_column_get_title(GTK_TREE_VIEW_COLUMN(c->data)));
        g_list_free(columns);
    }
    if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), CollectChild, &texts);
}

// The shown dialog window no other shown dialog stands on.
GtkWidget* TopDialog()
{
    GList* windows = gtk_window_list_toplevels();
    GtkWidget* top = nullptr;
    for (GList* w = windows; w != nullptr; w = w->next) {
        auto* window = static_cast<GtkWidget*>(w->data);
        if (!GTK_IS_DIALOG(window) || !gtk_widget_get_visible(window))
            continue;
        if (top == nullptr || gtk_window_get_transient_for(GTK_WINDOW(window)) == GTK_WINDOW(top))
            top = window;
    }
    g_list_free(windows);
    return top;
}

struct SResponse {
    GtkWidget* dialog;
    int response;
};

// Answered from an idle call, not from the timer that found the dialog: the
// answer may open a question of its own with its own loop, in which the
// timer must keep running.
gboolean Respond(gpointer data)
{
    auto* response = static_cast<SResponse*>(data);
    gtk_dialog_response(GTK_DIALOG(response->dialog), response->response);
    g_object_unref(response->dialog);
    delete response;
    return G_SOURCE_REMOVE;
}

// Runs `show`, which shows a modal dialog and returns once it is closed,
// and reads each dialog window that comes up on top in turn; the n-th one is
// answered with responses[n] (cancel beyond the list).
std::vector<SDialogTexts> ReadDialogs(const std::function<void()>& show, const std::vector<int>& responses)
{
    std::vector<SDialogTexts> dialogs;
    GtkWidget* answered = nullptr;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        GtkWidget* top = TopDialog();
        if (top == nullptr || (top == answered && std::chrono::steady_clock::now() < deadline))
            return;
        SDialogTexts texts;
        CollectTexts(top, texts);
        dialogs.push_back(texts);
        const size_t index = dialogs.size() - 1;
        answered = top;
        g_idle_add(Respond, new SResponse{GTK_WIDGET(g_object_ref(top)),
                                          index < responses.size() ? responses[index] : GTK_RESPONSE_CANCEL});
    });
    timer.Start(50);
    show();
    timer.Stop();
    return dialogs;
}

// A text a reader takes for English: the toolkit's words without their
// mnemonic underscore and colon.
bool IsEnglishWord(std::string text)
{
    static const char* const kEnglish[] = {"Cancel", "Open", "Save", "Name", "Size", "Modified", "Recent",
                                           "Home", "Desktop", "Other Locations", "OK", "Error", "Hue",
                                           "Saturation", "Value", "Red", "Green", "Blue", "Color name",
                                           "Palette", "Select", "Replace"};
    std::erase(text, '_');
    while (!text.empty() && (text.back() == ':' || text.back() == ' '))
        text.pop_back();
    for (const char* word : kEnglish) {
        if (text == word)
            return true;
    }
    return false;
}

bool HasChinese(const std::string& text)
{
    // CJK ideographs U+4E00 to U+9FFF start with the UTF-8 bytes E4 to E9.
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0xE4 && byte <= 0xE9)
            return true;
    }
    return false;
}

std::string Joined(const SDialogTexts& texts)
{
    std::string all;
    for (const std::string& text : texts)
        all += "[" + text + "] ";
    return all;
}

void ExpectChinese(const SDialogTexts& texts, const std::vector<std::string>& expectedWords)
{
    SCOPED_TRACE(Joined(texts));
    for (const std::string& text : texts)
        EXPECT_FALSE(IsEnglishWord(text)) << text;
    for (const std::string& word : expectedWords) {
        bool found = false;
        for (const std::string& text : texts)
            found = found || text.find(word) != std::string::npos;
        EXPECT_TRUE(found) << word;
    }
}

// The environment and locale a test changes, put back afterwards.
class CDesktopGuard {
public:
    CDesktopGuard()
    {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            m_values.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
        m_locale = std::setlocale(LC_ALL, nullptr);
    }
    ~CDesktopGuard()
    {
        for (size_t i = 0; i < std::size(kNames); ++i) {
            if (m_values[i])
                setenv(kNames[i], m_values[i]->c_str(), 1);
            else
                unsetenv(kNames[i]);
        }
        std::setlocale(LC_ALL, m_locale.c_str());
        wxTranslations::Set(nullptr);
    }

private:
    static constexpr const char* kNames[] = {"LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES"};
    std::vector<std::optional<std::string>> m_values;
    std::string m_locale;
};

} // namespace

TEST(ToolkitLanguageTest, DialogsSpeakChineseOnChineseAndEnglishDesktops)
{
    testsupport::TempFolder folder;
    const std::string existing = folder.path() + "recording.wav";
    std::ofstream(existing) << "x";

    struct SDesktop {
        const char* name;
        const char* lang;
        const char* language;   // LANGUAGE, the desktop's list of message languages
    } const desktops[] = {
        {"Chinese desktop", "zh_CN.UTF-8", nullptr},
        {"English desktop", "C.UTF-8", "en_US:en"},
    };
    for (const SDesktop& desktop : desktops) {
        SCOPED_TRACE(desktop.name);
        CDesktopGuard guard;
        setenv("LANG", desktop.lang, 1);
        if (desktop.language != nullptr)
            setenv("LANGUAGE", desktop.language, 1);
        else
            unsetenv("LANGUAGE");
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        // As the program starts: the toolkit keeps GTK from setting a locale.
        std::setlocale(LC_ALL, "C");
        ASSERT_TRUE(UseChineseToolkitTexts());
        EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C") << "numbers keep one form";

        SCOPED_TRACE("open");
        std::vector<SDialogTexts> dialogs = ReadDialogs(
            [&] {
                wxFileDialog dialog(nullptr, WxUtf8(u8"打开本地媒体"), wxString::FromUTF8(folder.path()),
                                    wxEmptyString, "*.*", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
                dialog.ShowModal();
            },
            {GTK_RESPONSE_CANCEL});
        ASSERT_EQ(dialogs.size(), 1u);
        ExpectChinese(dialogs[0], {Utf8(u8"取消"), Utf8(u8"打开")});

        SCOPED_TRACE("save over an existing file");
        dialogs = ReadDialogs(
            [&] {
                wxFileDialog dialog(nullptr, WxUtf8(u8"导出"), wxString::FromUTF8(folder.path()),
                                    "recording.wav", "*.wav", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
                dialog.ShowModal();
            },
            {GTK_RESPONSE_ACCEPT, GTK_RESPONSE_CANCEL, GTK_RESPONSE_CANCEL});
        ASSERT_EQ(dialogs.size(), 3u) << "the dialog, its question, the dialog again";
        ExpectChinese(dialogs[0], {Utf8(u8"取消"), Utf8(u8"保存")});
        ExpectChinese(dialogs[1], {"recording.wav", Utf8(u8"取消")});

        SCOPED_TRACE("colour");
        dialogs = ReadDialogs(
            [&] {
                wxColourData data;
                wxColourDialog dialog(nullptr, &data);
                dialog.SetTitle(WxUtf8(u8"添加颜色"));
                dialog.ShowModal();
            },
            {GTK_RESPONSE_CANCEL});
        ASSERT_EQ(dialogs.size(), 1u);
        ExpectChinese(dialogs[0], {Utf8(u8"取消")});

        SCOPED_TRACE("message box");
        dialogs = ReadDialogs(
            [&] {
                wxMessageDialog dialog(nullptr, _("Please choose an existing file."), _("Error"),
                                       wxOK | wxICON_ERROR);
                dialog.ShowModal();
            },
            {GTK_RESPONSE_OK});
        ASSERT_EQ(dialogs.size(), 1u);
        ExpectChinese(dialogs[0], {});
        bool chineseButton = false;
        bool chineseText = false;
        for (const std::string& text : dialogs[0]) {
            chineseButton = chineseButton || text.find(Utf8(u8"确定")) != std::string::npos;
            chineseText = chineseText || HasChinese(text);
        }
        EXPECT_TRUE(chineseButton) << Joined(dialogs[0]);
        EXPECT_TRUE(chineseText) << "the toolkit's own message";
    }
}
