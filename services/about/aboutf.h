#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>

class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QTimer;

namespace Ui {
class TAboutF;
}

namespace zv::about {

// The about box: title, version, the maker's contact data and, on request, the
// people who made the program, one line per second.
class TAboutF : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kSatirAraligiMs = 1000;

    explicit TAboutF(QWidget* parent = nullptr);
    ~TAboutF() override;

    void setTitle(const QString& title);
    void setVersion(const QString& version);
    // The notice bar's text; an empty text keeps the bar's own.
    void setUyariMetni(const QString& text);
    // The staff list: four sections with their people, then the lines added.
    QStringList ekip() const { return m_ekip; }
    void ekibeEkle(const QStringList& lines) { m_ekip += lines; }

    // The link "Yazılım Ekibi" / "Gizle": starts or stops the staff display.
    void ekipTikla();
    // One step of the staff display: shows the next line, stopping after the last.
    void sonrakiSatir();
    bool ekipGosteriliyor() const;
    QTimer* ekipZamanlayici() const { return m_timer; }
    // Index of the line shown in the staff panel, -1 before the first.
    int gosterilenSatir() const { return m_line; }

private:
    void linkAc(const QString& link);

    std::unique_ptr<Ui::TAboutF> ui;
    QTimer* m_timer;
    QGraphicsOpacityEffect* m_fade;
    QPropertyAnimation* m_fadeIn;
    QStringList m_ekip;
    int m_line = -1;
};

} // namespace zv::about
