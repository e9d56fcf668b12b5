// The online-page view of libquenlow_webview.so: the toolkit's web view over
// the platform's web engine (see ui/onlinepage.h).
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <type_traits>

#include <glib-object.h>
#include <wx/webview.h>
#include <wx/weakref.h>

#include "ui/onlinepage.h"

namespace {

// Pages tell the word a double click selected through this channel.
const char* const kWordPickChannel = "quenlowWordPick";

// The engine's C interface, in the library the toolkit's view has loaded.
// The toolkit's own script-message registration runs a script and waits for
// its answer in an event loop of its own, long while the engine's first page
// process starts: a close of the window handled in that loop deleted the
// window under the view being made. Registered here, nothing waits.
struct SEngineCalls {
    void* (*contentManagerOf)(void* view) = nullptr;                  // webkit_web_view_get_user_content_manager
    gboolean (*registerHandler)(void* manager, const char* name) = nullptr;
    void (*runScript)(void* view, const char* script, void*, void*, void*) = nullptr;   // no answer wanted
    void* (*resultValue)(void* result) = nullptr;                     // webkit_javascript_result_get_js_value
    char* (*valueToString)(void* value) = nullptr;                    // jsc_value_to_string

    bool IsComplete() const
    {
        return contentManagerOf && registerHandler && runScript && resultValue && valueToString;
    }
};

const SEngineCalls& EngineCalls()
{
    static const SEngineCalls calls = [] {
        SEngineCalls found;
        void* engine = nullptr;
        for (const char* name : {"libwebkit2gtk-4.0.so.37", "libwebkit2gtk-4.1.so.0"})
            if ((engine = dlopen(name, RTLD_NOW | RTLD_NOLOAD)) != nullptr)
                break;
        if (engine == nullptr)
            return found;
        // The engine stays loaded for the program's life (the toolkit's view
        // holds it), so its handle is kept.
        const auto find = [engine](auto& call, const char* symbol) {
            call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(dlsym(engine, symbol));
        };
        find(found.contentManagerOf, "webkit_web_view_get_user_content_manager");
        find(found.registerHandler, "webkit_user_content_manager_register_script_message_handler");
        find(found.runScript, "webkit_web_view_run_javascript");
        find(found.resultValue, "webkit_javascript_result_get_js_value");
        find(found.valueToString, "jsc_value_to_string");
        return found;
    }();
    return calls;
}

// What a channel's signal hands its messages to: the view, for as long as it
// lives, and the listener.
struct SChannelListener {
    wxWeakRef<wxWebView> web;
    wxString prefix;
    std::function<void(const wxString&)> onMessage;
};

void OnScriptMessage(void* /*manager*/, void* result, gpointer data)
{
    const auto* listener = static_cast<SChannelListener*>(data);
    const SEngineCalls& engine = EngineCalls();
    wxWebView* web = listener->web.get();
    if (web == nullptr || web->IsBeingDeleted())
        return;
    char* raw = engine.valueToString(engine.resultValue(result));
    if (raw == nullptr)
        return;
    wxString text;
    const bool ours = wxString::FromUTF8(raw).StartsWith(listener->prefix, &text);
    g_free(raw);
    // Handed on after the engine's signal: the listener may close the pane
    // that holds the view.
    if (ours)
        web->CallAfter([onMessage = listener->onMessage, text] { onMessage(text); });
}

// Every page's messages start with their channel's name and a newline, so
// that a listener knows its own.
//
// Registers `channel`, has every page loaded from now on run `script` once,
// with a function post(text) that hands text to onMessage, and returns the
// script as pages run it; empty when the channel cannot be registered.
wxString ListenToScript(wxWebView* web, const wxString& channel, const wxString& script,
                        std::function<void(const wxString&)> onMessage)
{
    const SEngineCalls& engine = EngineCalls();
    void* view = web->GetNativeBackend();
    if (!engine.IsComplete() || view == nullptr)
        return wxString();
    void* manager = engine.contentManagerOf(view);
    if (manager == nullptr || !engine.registerHandler(manager, channel.utf8_str()))
        return wxString();
    auto* listener = new SChannelListener {web, channel + "\n", std::move(onMessage)};
    g_signal_connect_data(
        manager, ("script-message-received::" + channel).utf8_str(), G_CALLBACK(OnScriptMessage), listener,
        [](gpointer data, GClosure*) { delete static_cast<SChannelListener*>(data); }, GConnectFlags(0));
    const wxString pageScript = wxString::Format("(function (post) {"
                                                 "  if (window.%s_ran) return;"
                                                 "  window.%s_ran = true;"
                                                 "  %s"
                                                 "})(function (text) {"
                                                 "  window.webkit.messageHandlers.%s.postMessage('%s\\n' + String(text));"
                                                 "});",
                                                 channel, channel, script, channel, channel);
    web->AddUserScript(pageScript);
    return pageScript;
}

// Runs `script` in the page shown, without waiting for it or its answer.
void RunScriptNow(wxWebView* web, const wxString& script)
{
    const SEngineCalls& engine = EngineCalls();
    if (void* view = web->GetNativeBackend(); view != nullptr && engine.IsComplete())
        engine.runScript(view, script.utf8_str(), nullptr, nullptr, nullptr);
}

class COnlineWebPage : public COnlinePage {
public:
    explicit COnlineWebPage(wxWebView* web) : m_web(web) {}

    wxWindow* GetWindow() override { return m_web; }
    void LoadUrl(const wxString& address) override { m_web->LoadURL(address); }
    wxString GetCurrentUrl() const override { return m_web->GetCurrentURL(); }
    bool IsBusy() const override { return m_web->IsBusy(); }
    void RunScript(const wxString& javascript) override { m_web->RunScriptAsync(javascript); }
    wxString GetCurrentTitle() const override { return m_web->GetCurrentTitle(); }
    void GoBack() override
    {
        if (m_web->CanGoBack())
            m_web->GoBack();
    }
    void GoForward() override
    {
        if (m_web->CanGoForward())
            m_web->GoForward();
    }
    void Stop() override { m_web->Stop(); }
    void Reload() override { m_web->Reload(); }
    void Copy() override { m_web->Copy(); }
    long Find(const wxString& text) override
    {
        const bool repeated = text == m_findText;
        m_findText = text;
        const long found = m_web->Find(text, wxWEBVIEW_FIND_WRAP | wxWEBVIEW_FIND_HIGHLIGHT_RESULT);
        // This engine answers a text it does not find with 0 matches.
        if (!repeated)
            m_nFindCount = found == wxNOT_FOUND ? 0 : found;
        return m_nFindCount <= 0 ? -1 : found;
    }
    bool AddScriptListener(const wxString& channel, const wxString& script,
                           std::function<void(const wxString&)> onMessage) override
    {
        const wxString pageScript = ListenToScript(m_web, channel, script, std::move(onMessage));
        if (pageScript.empty())
            return false;
        // The user script reaches the pages loaded from now on; the page
        // shown runs it now.
        RunScriptNow(m_web, pageScript);
        return true;
    }

private:
    wxWebView* m_web;
    wxString m_findText;
    long m_nFindCount = 0;
};

EOnlineLoadError LoadErrorOf(int navigationError, const wxString& message)
{
    // The engine reports a refused connection or an unknown host ("Could not
    // connect", "Error resolving ...") as an unclassified error: its message
    // tells which.
    const wxString lowered = message.Lower();
    if (navigationError == wxWEBVIEW_NAV_ERR_OTHER) {
        if (lowered.Contains("connect") || lowered.Contains("resolv") || lowered.Contains("network") ||
            lowered.Contains("timed out"))
            return EOnlineLoadError::Connection;
        if (lowered.Contains("certificate") || lowered.Contains("tls"))
            return EOnlineLoadError::Certificate;
    }
    switch (navigationError) {
    case wxWEBVIEW_NAV_ERR_CONNECTION: return EOnlineLoadError::Connection;
    case wxWEBVIEW_NAV_ERR_CERTIFICATE: return EOnlineLoadError::Certificate;
    case wxWEBVIEW_NAV_ERR_AUTH: return EOnlineLoadError::Authentication;
    case wxWEBVIEW_NAV_ERR_SECURITY: return EOnlineLoadError::Security;
    case wxWEBVIEW_NAV_ERR_NOT_FOUND: return EOnlineLoadError::NotFound;
    case wxWEBVIEW_NAV_ERR_REQUEST: return EOnlineLoadError::Request;
    default: return EOnlineLoadError::Other;
    }
}

// A view loads a blank page of its own as it is made, and that page's events
// come after the view is made, often after the program has asked for its
// first address. The program never asks for a blank page through a view, so
// until the blank page ends its events are swallowed: the listeners hear
// only the pages the program asked for.
void SwallowOwnBlankPage(wxWebView* web)
{
    auto pending = std::make_shared<bool>(true);
    const auto swallow = [web, pending](wxWebViewEvent& event) {
        const wxEventType type = event.GetEventType();
        const wxString address = type == wxEVT_WEBVIEW_TITLE_CHANGED ? web->GetCurrentURL() : event.GetURL();
        if (*pending && address == "about:blank") {
            if (type == wxEVT_WEBVIEW_LOADED || type == wxEVT_WEBVIEW_ERROR)
                *pending = false;   // loaded, or cancelled by the first address
            return;
        }
        *pending = false;   // a page of the program's came first
        event.Skip();
    };
    web->Bind(wxEVT_WEBVIEW_NAVIGATING, swallow);
    web->Bind(wxEVT_WEBVIEW_NAVIGATED, swallow);
    web->Bind(wxEVT_WEBVIEW_LOADED, swallow);
    web->Bind(wxEVT_WEBVIEW_ERROR, swallow);
    web->Bind(wxEVT_WEBVIEW_TITLE_CHANGED, swallow);
}

// The handlers hold the view and the options' callback, never the page
// object, which its owner may delete before the window goes.
void AddBehaviour(wxWebView* web, const SOnlinePageOptions& options)
{
    if (options.newWindowsInPlace) {
        // A link with a new-window target asks for a window: its page loads here.
        web->Bind(wxEVT_WEBVIEW_NEWWINDOW, [web](wxWebViewEvent& event) { web->LoadURL(event.GetURL()); });
        // A script's window.open loading here the same way aborts the program
        // inside this platform's engine; the page's window.open is replaced by
        // one that opens the address here.
        web->AddUserScript("window.open = function (url) { if (url) location.assign(url); return window; };");
    }
    if (options.onWordPicked)
        ListenToScript(web, kWordPickChannel,
                       "document.addEventListener('dblclick', function () {"
                       "  var word = String(window.getSelection()).trim();"
                       "  if (word) post(word);"
                       "});",
                       options.onWordPicked);
    if (options.onNavigating)
        web->Bind(wxEVT_WEBVIEW_NAVIGATING, [navigating = options.onNavigating](wxWebViewEvent& event) {
            if (navigating(event.GetURL()))
                event.Veto();
        });
    if (options.onTitleChanged)
        web->Bind(wxEVT_WEBVIEW_TITLE_CHANGED,
                  [changed = options.onTitleChanged](wxWebViewEvent& event) { changed(event.GetString()); });
    if (options.onLoaded)
        web->Bind(wxEVT_WEBVIEW_LOADED, [loaded = options.onLoaded](wxWebViewEvent&) { loaded(); });
    if (options.onLoadFailed)
        web->Bind(wxEVT_WEBVIEW_ERROR, [failed = options.onLoadFailed](wxWebViewEvent& event) {
            // A load replaced by another one is cancelled, not failed.
            if (event.GetInt() != wxWEBVIEW_NAV_ERR_USER_CANCELLED)
                failed(event.GetURL(), LoadErrorOf(event.GetInt(), event.GetString()));
        });
    // Bound last, so that it runs first.
    SwallowOwnBlankPage(web);
}

// The engine draws through EGL: its first view loads Mesa's EGL library and
// driver (with LLVM, some 100 ms of loading and relocating). Loaded here
// first, the view finds them in memory. Every hardware driver of the
// driver folder shares one file with the software one, so loading that one
// serves whichever the display needs.
void PreloadGraphicsLibraries()
{
    for (const char* name : {"libEGL.so.1", "libGLESv2.so.2"})
        dlopen(name, RTLD_NOW | RTLD_LOCAL);
    void* mesa = dlopen("libEGL_mesa.so.0", RTLD_NOW | RTLD_LOCAL);
    link_map* map = nullptr;
    if (mesa == nullptr || dlinfo(mesa, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr || map->l_name == nullptr)
        return;
    const std::string path = map->l_name;
    const std::string::size_type slash = path.rfind('/');
    if (slash != std::string::npos)
        dlopen((path.substr(0, slash) + "/dri/swrast_dri.so").c_str(), RTLD_NOW | RTLD_LOCAL);
}

// The engine's shared context, which the first view would otherwise make
// inside its own creation. Through the engine's C interface, which the
// toolkit's web view has loaded.
void StartEngineContext()
{
    void* engine = nullptr;
    for (const char* name : {"libwebkit2gtk-4.0.so.37", "libwebkit2gtk-4.1.so.0"})
        if ((engine = dlopen(name, RTLD_NOW | RTLD_NOLOAD)) != nullptr)
            break;
    if (engine == nullptr)
        return;
    using DefaultContext = void* (*)();
    if (const auto defaultContext = reinterpret_cast<DefaultContext>(dlsym(engine, "webkit_web_context_get_default")))
        defaultContext();
    dlclose(engine);
}

} // namespace

extern "C" __attribute__((visibility("default"))) void QuenlowPreloadOnlinePages()
{
    PreloadGraphicsLibraries();
}

extern "C" __attribute__((visibility("default"))) void QuenlowStartOnlinePages()
{
    if (wxWebView::IsBackendAvailable(wxWebViewBackendDefault))
        StartEngineContext();
}

extern "C" __attribute__((visibility("default"))) COnlinePage* QuenlowCreateOnlinePage(
    wxWindow* parent, const SOnlinePageOptions* options)
{
    if (!wxWebView::IsBackendAvailable(wxWebViewBackendDefault))
        return nullptr;
    wxWebView* web = wxWebView::New(parent, wxID_ANY, wxString());
    if (web == nullptr)
        return nullptr;
    AddBehaviour(web, *options);
    return new COnlineWebPage(web);
}
