#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <memory>

namespace Ui {
class TSplashF;
}

namespace zv {
class TKvAnimate;
}

namespace zv::startup {

// The splash window shown while the data module and the main window are made:
// a borderless 500 x 310 window centred on the screen, its picture carrying the
// program name twice and the splash's version text as blended text layers. It
// fades in when shown and out when closed.
class TSplashF : public QWidget
{
    Q_OBJECT

public:
    // The splash's own version text.
    static inline const QString kSurum = QStringLiteral("s1.02.02");

    explicit TSplashF(QWidget* parent = nullptr);
    ~TSplashF() override;

    // The picture with its text layers, as ImageSplash shows it.
    const QImage& resim() const { return m_resim; }
    TKvAnimate* KvAnimate1 = nullptr;

    // The version row's text: a version with three "." shows its last two
    // characters as a beta number ("s1.02.02.05" -> "s1.02.02 (Beta-05)").
    static QString surumMetni(const QString& version);
    // The background picture the text layers go onto.
    static QImage arkaPlan();

private:
    std::unique_ptr<Ui::TSplashF> ui;
    QImage m_resim;
};

// Whether the splash is shown: not when the first parameter after the program
// is "-sp" in any case. arguments as QCoreApplication::arguments() gives them.
bool splashGosterilsin(const QStringList& arguments);

} // namespace zv::startup
