#include "services/notes/kvnot1f.h"

#include "platform/data/field.h"
#include "platform/widgets/messagebox.h"
#include "services/notes/kvnot2f.h"
#include "ui_kvnot1f.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace zv::notes {

TKvNot1F::TKvNot1F(QWidget* parentForm, NotKancalari kancalar)
    : QWidget(parentForm, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , ui(std::make_unique<Ui::TKvNot1F>())
    , m_kancalar(std::move(kancalar))
{
    ui->setupUi(this);
    setProperty("Tag", kTag);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(140, 160);
    // The note's shape: a sheet with rounded corners.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, 140, 160), 10, 10);
    setMask(QRegion(shape.toFillPolygon().toPolygon()));

    const int size = ui->ImageAlarm->width();
    ui->ImageAlarm->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(size, size));
    ui->ImageAlarmBlink->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(size, size));
    ui->ImageDuzenle->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(size, size));
    ui->ButtonSil->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    ui->ImageAlarmBlink->hide();
    for (QWidget* picture : {ui->ImageAlarm, ui->ImageAlarmBlink, ui->ImageDuzenle})
        picture->installEventFilter(this);
    connect(ui->ButtonSil, &QToolButton::clicked, this, &QWidget::close);

    m_blinkTimer.setInterval(kBlinkMs);
    connect(&m_blinkTimer, &QTimer::timeout, this,
            [this] { ui->ImageAlarmBlink->setVisible(!ui->ImageAlarmBlink->isVisibleTo(this)); });

    if (m_kancalar.formCevir)
        m_kancalar.formCevir(this);
}

TKvNot1F::~TKvNot1F() = default;

void TKvNot1F::setNoteFile(const QString& path)
{
    m_path = path;
    setWindowTitle(QFileInfo(path).fileName());
}

void TKvNot1F::showValues(const QString& dateText, const QString& timeText, const QString& text, bool alarm)
{
    ui->LabelTarih->setText(dateText);
    ui->LabelSaat->setText(timeText);
    ui->LabelNot->setText(text);
    ui->ImageAlarm->setVisible(alarm);
}

void TKvNot1F::refreshFromFile()
{
    const NoteValues note = readNote(NoteFile::load(m_path));
    const QTime time = notSaati(note);
    showValues(dateOfValue(note.date).toString(data::displayFormats().date),
               time.isValid() ? time.toString(data::displayFormats().time) : QString(), note.text, note.alarm);
    if (note.shown)
        showInactive();
    else
        hide();
    setWindowTitle(QFileInfo(m_path).fileName());
    setProperty("Tag", kTag);
}

QString TKvNot1F::dateText() const
{
    return ui->LabelTarih->text();
}
QString TKvNot1F::timeText() const
{
    return ui->LabelSaat->text();
}
QString TKvNot1F::noteText() const
{
    return ui->LabelNot->text();
}
bool TKvNot1F::alarmShown() const
{
    return ui->ImageAlarm->isVisibleTo(this);
}

void TKvNot1F::startBlinking()
{
    if (!m_blinkTimer.isActive())
        m_blinkTimer.start();
}

void TKvNot1F::stopBlinking()
{
    m_blinkTimer.stop();
    ui->ImageAlarmBlink->hide();
}

void TKvNot1F::showInactive()
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    show();
}

bool TKvNot1F::dosyaVar() const
{
    return QFileInfo::exists(m_path);
}

void TKvNot1F::uyariDosyaYok() const
{
    widgets::showMessageBox(
        {QMessageBox::Warning, QStringLiteral("Dikkat"),
         general::MesajCevir(QStringLiteral("Not Dosyası bulunamadı. Silinmiş olabilir!.."), m_kancalar.mesajCevir)});
}

void TKvNot1F::alarmKapat()
{
    if (!dosyaVar()) {
        uyariDosyaYok();
        return;
    }
    stopBlinking();
    ui->ImageAlarm->hide();
    try {
        NoteFile note = NoteFile::load(m_path);
        note.setValue(kAlarm, textBoolean(false));
        note.save(m_path);
    } catch (const NoteFileError&) {
        uyariDosyaYok();
    }
}

void TKvNot1F::notDuzenle()
{
    if (!dosyaVar()) {
        uyariDosyaYok();
        return;
    }
    TKvNot2F dialog(this, m_kancalar);
    try {
        dialog.notAc(m_path);
    } catch (const NoteFileError&) {
        uyariDosyaYok();
        return;
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        refreshFromFile();
    } catch (const NoteFileError&) {
        uyariDosyaYok();
        return;
    }
    if (blinking() && !alarmShown())
        stopBlinking();
}

void TKvNot1F::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xFF, 0xF6, 0x9E));
    painter.fillRect(QRect(0, 0, width(), 10), QColor(0xF2, 0xD8, 0x4B));
    painter.setPen(QColor(0xC8, 0xB0, 0x3C));
    painter.drawRoundedRect(rect().adjusted(0, 0, -1, -1), 10, 10);
}

void TKvNot1F::closeEvent(QCloseEvent* event)
{
    const auto answer =
        widgets::showMessageBox({QMessageBox::Question, QStringLiteral("Soru"),
                                 general::MesajCevir(QStringLiteral("Not Silinsin mi?"), m_kancalar.mesajCevir),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this});
    if (answer != QMessageBox::Yes) {
        event->ignore();
        return;
    }
    event->accept();
    QFile::remove(m_path);
    m_blinkTimer.stop();
    deleteLater();
}

void TKvNot1F::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    QWidget::mousePressEvent(event);
}

void TKvNot1F::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPosition().toPoint() - m_dragOffset);
    QWidget::mouseMoveEvent(event);
}

bool TKvNot1F::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == ui->ImageAlarm || watched == ui->ImageAlarmBlink) && event->type() == QEvent::MouseButtonRelease) {
        alarmKapat();
        return true;
    }
    if (watched == ui->ImageDuzenle && event->type() == QEvent::MouseButtonDblClick) {
        notDuzenle();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QTime notSaati(const NoteValues& note)
{
    bool hourOk = false;
    bool minuteOk = false;
    const int hour = note.hour.trimmed().toInt(&hourOk);
    const int minute = note.minute.trimmed().toInt(&minuteOk);
    if (!hourOk || !minuteOk)
        return {};
    return QTime(hour, minute);
}

QList<TKvNot1F*> notPencereleri(const QWidget* parentForm)
{
    QList<TKvNot1F*> windows;
    if (!parentForm)
        return windows;
    for (TKvNot1F* window : parentForm->findChildren<TKvNot1F*>(Qt::FindDirectChildrenOnly))
        if (window->property("Tag").toInt() == TKvNot1F::kTag)
            windows << window;
    return windows;
}

TKvNot1F* notPenceresi(const QWidget* parentForm, const QString& fileName)
{
    for (TKvNot1F* window : notPencereleri(parentForm))
        if (window->windowTitle() == fileName)
            return window;
    return nullptr;
}

} // namespace zv::notes
