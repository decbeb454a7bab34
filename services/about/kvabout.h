#pragma once

#include "library/general/kvcomponentgenel.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

namespace zv::about {

class TAboutF;

// The about box's settings and Execute, which shows it modally. The owner gives
// the caption, the program's name and version and, when it wants, extra staff
// lines and a notice text.
class TKVAbout : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER Caption)
    Q_PROPERTY(QString ProgramName MEMBER ProgramName)
    Q_PROPERTY(QString ProgramVersion MEMBER ProgramVersion)
    Q_PROPERTY(QStringList Team MEMBER Team)
    Q_PROPERTY(QString UyariMetni MEMBER UyariMetni)
    Q_PROPERTY(QString About READ About)

public:
    explicit TKVAbout(QObject* parent = nullptr);

    QString Caption;
    QString ProgramName;
    QString ProgramVersion;
    QStringList Team;   // lines appended to the built-in staff list
    QString UyariMetni; // notice bar; empty keeps the bar's own text
    QString About() const { return QStringLiteral("s1.04"); }

    general::FormCevirHook OnFormCevir;
    general::MesajCevirHook OnMesajCevir;

    // Shows the about box modally over the parent.
    void Execute(QWidget* parent = nullptr);
    // The about box as Execute shows it, not yet shown (the translation hook
    // runs when it shows).
    std::unique_ptr<TAboutF> hazirla(QWidget* parent = nullptr) const;
};

} // namespace zv::about
