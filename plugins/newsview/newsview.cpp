// The news window's browser engine, built as a module of its own: the program
// loads it when the first news window opens, so that starting the program does
// not load the engine's libraries.

#include <QWebEngineSettings>
#include <QWebEngineView>

// The page view without scroll bars; the caller goes to an address through its
// "url" property.
extern "C" Q_DECL_EXPORT QWidget* zelvanor_haber_gorunumu(QWidget* parent)
{
    auto* view = new QWebEngineView(parent);
    view->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    return view;
}
