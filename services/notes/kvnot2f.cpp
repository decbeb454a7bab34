#include "services/notes/kvnot2f.h"

#include "library/controls/kvformheader.h"
#include "platform/widgets/messagebox.h"
#include "ui_kvnot2f.h"

#include <QFile>
#include <QLocale>
#include <QShortcut>

namespace zv::notes {

namespace {

QString twoDigits(int number)
{
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

} // namespace

TKvNot2F::TKvNot2F(QWidget* parent, NotKancalari kancalar)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TKvNot2F>())
    , m_kancalar(std::move(kancalar))
{
    ui->setupUi(this);
    setWindowTitle(m_kancalar.baslik);
    ui->DateTimePicker1->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    ui->DateTimePicker1->setDate(QDate::currentDate());
    for (int i = 0; i < 24; ++i)
        ui->ComboSaat->addItem(twoDigits((i + 8) % 24));
    for (int minute = 0; minute < 60; minute += 5)
        ui->ComboDakika->addItem(twoDigits(minute));
    ui->ComboSaat->setCurrentIndex(0);
    ui->ComboDakika->setCurrentIndex(0);

    connect(ui->ButtonVazgec, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->ButtonKaydet, &QPushButton::clicked, this, &TKvNot2F::kaydet);
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    connect(f2, &QShortcut::activated, this, &TKvNot2F::kaydet);

    if (m_kancalar.formCevir) {
        ui->KVFormHeader1->setTitle(general::TurkceKarakterCevir(ui->KVFormHeader1->title()));
        general::FormKarakterCevir(this);
        m_kancalar.formCevir(this);
    }
}

TKvNot2F::~TKvNot2F() = default;

void TKvNot2F::yeniNot(const QString& notDizini)
{
    m_yeni = true;
    m_notDizini = notDizini;
    m_path.clear();
}

void TKvNot2F::notAc(const QString& path)
{
    const NoteValues note = readNote(NoteFile::load(path));
    m_yeni = false;
    m_path = path;
    const QDate date = dateOfValue(note.date);
    ui->DateTimePicker1->setDate(date.isValid() ? date : QDate::currentDate());
    ui->ComboSaat->setCurrentIndex(ui->ComboSaat->findText(note.hour));
    ui->ComboDakika->setCurrentIndex(ui->ComboDakika->findText(note.minute));
    ui->CheckBoxAlarm->setChecked(note.alarm);
    ui->CheckBoxGoster->setChecked(note.shown);
    ui->MemoNot->setPlainText(note.text);
}

void TKvNot2F::basligiAl(const TKVFormHeader& header)
{
    ui->KVFormHeader1->AssignComponent(&header, false);
}

void TKvNot2F::setGorunsunVisible(bool visible)
{
    ui->CheckBoxGoster->setVisible(visible);
}

bool TKvNot2F::kaydet()
{
    if (ui->ComboSaat->currentText().isEmpty() || ui->ComboDakika->currentText().isEmpty()) {
        general::BilgiGoster(QStringLiteral("Gecersiz saat girdiniz."), m_kancalar.mesajCevir);
        return false;
    }
    QString reserved;
    try {
        NoteFile note;
        if (m_yeni) {
            reserved = yeniNotDosyasi(m_notDizini);
            note.setValue(kUst, QStringLiteral("0"));
            note.setValue(kSol, QStringLiteral("0"));
        } else {
            // The window's place stays as the file holds it.
            note = NoteFile::load(m_path);
        }
        const QString path = m_yeni ? reserved : m_path;
        note.setValue(kTarih, formatDateValue(dateValue(ui->DateTimePicker1->date())));
        note.setValue(kSaat1, ui->ComboSaat->currentText());
        note.setValue(kSaat2, ui->ComboDakika->currentText());
        note.setValue(kAlarm, numericBoolean(ui->CheckBoxAlarm->isChecked()));
        note.setValue(kNot, EncodeLineBreak(ui->MemoNot->toPlainText()));
        note.setValue(kGoster, numericBoolean(ui->CheckBoxGoster->isChecked()));
        note.save(path);
        m_path = path;
    } catch (const NoteFileError& error) {
        if (!reserved.isEmpty())
            QFile::remove(reserved);
        general::BilgiGoster(QStringLiteral("Not dosyası yazılamadı: ") + QString::fromStdString(error.what()),
                             m_kancalar.mesajCevir);
        return false;
    }
    accept();
    return true;
}

} // namespace zv::notes
