#pragma once

#include "library/general/kvcomponentgenel.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>

namespace zv::calculator {

class TKvCalcMainF;

// The desk calculator's settings and Execute, which opens its window. Only one
// calculator window exists at a time: while it is open the component is busy.
class TKvCalc : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool NewWindow MEMBER NewWindow)
    Q_PROPERTY(bool ClipBoardCopy MEMBER ClipBoardCopy)
    Q_PROPERTY(QString CalcCaption MEMBER CalcCaption)
    Q_PROPERTY(bool CloseDialog MEMBER CloseDialog)
    Q_PROPERTY(QString About READ About)

public:
    explicit TKvCalc(QObject* parent = nullptr);
    ~TKvCalc() override;

    // True: the window is shown without waiting, as a window of its own, and
    // deleted on closing; false: it is shown modally.
    bool NewWindow = true;
    bool ClipBoardCopy = true;
    QString CalcCaption = QStringLiteral("Hesap Makinesi");
    // Kept with the settings; the window's fonts are its own.
    QFont CalcFont = boldFont();
    QColor CalcFontColor = Qt::red;
    bool CloseDialog = false;
    QString About() const { return QStringLiteral("s1.06"); }

    general::FormCevirHook OnFormCevir;
    general::MesajCevirHook OnMesajCevir;

    // Opens the calculator; when one is open (as a window of its own) brings
    // it forward instead.
    void Execute();
    bool mesgul() const { return !m_window.isNull(); }
    TKvCalcMainF* pencere() const { return m_window; }

private:
    static QFont boldFont();

    QPointer<TKvCalcMainF> m_window;
};

} // namespace zv::calculator
