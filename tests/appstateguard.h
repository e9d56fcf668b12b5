// Puts back the application-object fields and the environment variables a
// test changes when the guard goes away, so they are restored also when an
// assertion ends the test early.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "core/quenlow.h"
#include "core/startupdefaults.h"

namespace testsupport {

class AppStateGuard {
public:
    // Keeps the given fields of theApp, e.g.
    // AppStateGuard guard(&CQuenlowApp::m_arrPlayList, &CQuenlowApp::m_nPlayIndex);
    template <class... T>
    explicit AppStateGuard(T CQuenlowApp::*... fields)
    {
        (Keep(fields), ...);
    }
    ~AppStateGuard()
    {
        for (auto it = m_restore.rbegin(); it != m_restore.rend(); ++it)
            (*it)();
    }
    AppStateGuard(const AppStateGuard&) = delete;
    AppStateGuard& operator=(const AppStateGuard&) = delete;

    template <class T>
    AppStateGuard& Keep(T CQuenlowApp::*field)
    {
        m_restore.push_back([field, saved = theApp.*field] { theApp.*field = saved; });
        return *this;
    }

    // Keeps the given text fields and gives them their start-up values for a
    // program folder (its paths, table names and defaults).
    AppStateGuard& UseStartupValues(const CString& programFolder, std::initializer_list<CString CQuenlowApp::*> fields)
    {
        CQuenlowApp defaults;
        ApplyStartupDefaults(defaults, programFolder);
        for (CString CQuenlowApp::*field : fields) {
            Keep(field);
            theApp.*field = defaults.*field;
        }
        return *this;
    }

    // Keeps the hand-over fields: the commands a window leaves in the
    // mailboxes for the main frame's next tick, and the download-and-play
    // command they name. A test that ends before its frame took one would
    // hand it to the next test's frame.
    AppStateGuard& KeepHandOvers()
    {
        return Keep(&CQuenlowApp::m_strPendingCommand)
            .Keep(&CQuenlowApp::m_strSubtitleCommand)
            .Keep(&CQuenlowApp::m_strWordPaneCommand)
            .Keep(&CQuenlowApp::m_strPanCommand)
            .Keep(&CQuenlowApp::m_strDlAndPlayCommand);
    }

    // Keeps an environment variable: its value, or that it is unset.
    AppStateGuard& KeepEnv(const char* name)
    {
        const char* value = std::getenv(name);
        std::optional<std::string> saved;
        if (value)
            saved = value;
        m_restore.push_back([name = std::string(name), saved] {
            if (saved)
                setenv(name.c_str(), saved->c_str(), 1);
            else
                unsetenv(name.c_str());
        });
        return *this;
    }

    // Points the system's temporary folder (TMPDIR, kept) below `folder`,
    // which ends in "/": at a folder "tmp" or, where `usable` is false, at a
    // file "tmp-file", which is no temporary folder.
    AppStateGuard& PointSystemTempFolder(const std::string& folder, bool usable)
    {
        KeepEnv("TMPDIR");
        const std::string tmp = folder + (usable ? "tmp" : "tmp-file");
        if (usable)
            std::filesystem::create_directories(tmp);
        else
            std::ofstream(tmp) << "x";
        setenv("TMPDIR", tmp.c_str(), 1);
        return *this;
    }

private:
    std::vector<std::function<void()>> m_restore;
};

// The message waiting in the application's show-message slot (taken out),
// or ""; its kind goes to *kind when one is given.
inline CString TakeMessage(CQuenlowApp& app = theApp, int* kind = nullptr)
{
    int k = 0;
    int seconds = 0;
    CString text;
    if (!app.TakeMessage(k, text, seconds))
        return "";
    if (kind)
        *kind = k;
    return text;
}

// Every notice waiting in the application's show-message slot (taken out),
// oldest first.
inline std::vector<CString> TakeMessages(CQuenlowApp& app = theApp)
{
    std::vector<CString> texts;
    int kind = 0;
    int seconds = 0;
    CString text;
    while (app.TakeMessage(kind, text, seconds))
        texts.push_back(text);
    return texts;
}

} // namespace testsupport
