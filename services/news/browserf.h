#pragma once

#include <QPointer>
#include <QSize>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

namespace Ui {
class TBrowserF;
}

namespace zv::news {

// What shows the news page inside the news window: an HTML view that can go to
// an address.
class HaberGorunumu : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
    virtual void git(const QUrl& adres) = 0;
};

// Makes the view of a news window; tests put a plain page in place of the
// browser engine.
using HaberGorunumuUretici = std::function<HaberGorunumu*(QWidget* parent)>;
// Installs a maker and answers the one it replaced; an empty one restores the
// program's own.
HaberGorunumuUretici setHaberGorunumuUretici(HaberGorunumuUretici uretici);
// Whether the program's own view is a browser engine inside the window (else
// the desktop's browser opens the page).
bool tarayiciMotoruVar();

// The news window: a window of its own (with its taskbar button) that takes the
// given client size, centres itself in the work area, comes to the front and,
// one second after showing, lets its view go to the news address. It frees
// itself when closed.
class TBrowserF : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kGecikmeMs = 1000;

    TBrowserF(const QUrl& adres, const QSize& istemciBoyutu, const QString& baslik);
    ~TBrowserF() override;

    QUrl adres() const { return m_adres; }
    HaberGorunumu* gorunum() const { return m_gorunum; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TBrowserF> ui;
    QUrl m_adres;
    QSize m_boyut;
    HaberGorunumu* m_gorunum = nullptr;
    QTimer m_gecikme;
    bool m_yerlesti = false;
};

} // namespace zv::news
