#include "services/calculator/kvcalc.h"

#include "services/calculator/kvcalcmainf.h"

#include <memory>

namespace zv::calculator {

TKvCalc::TKvCalc(QObject* parent)
    : QObject(parent)
{}

TKvCalc::~TKvCalc()
{
    // A window of its own outlives nothing it does not own: it goes with the
    // component that opened it.
    if (m_window && NewWindow)
        delete m_window.data();
}

QFont TKvCalc::boldFont()
{
    QFont font;
    font.setBold(true);
    return font;
}

void TKvCalc::Execute()
{
    if (m_window) {
        if (NewWindow) {
            m_window->show();
            m_window->raise();
            m_window->activateWindow();
        }
        return;
    }
    auto window = std::make_unique<TKvCalcMainF>();
    window->ClipBoardCopy = ClipBoardCopy;
    window->CloseDialog = CloseDialog;
    window->OnFormCevir = OnFormCevir;
    window->OnMesajCevir = OnMesajCevir;
    window->setCaption(CalcCaption);
    m_window = window.get();
    if (NewWindow) {
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        // Without a window manager nothing activates a new window: the keys
        // would go on reaching the main window.
        window.release()->activateWindow();
        return;
    }
    window->exec();
}

} // namespace zv::calculator
