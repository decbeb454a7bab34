#include "services/notes/notlistef.h"

#include "library/controls/kvformheader.h"
#include "library/grid/kvrxdbgrid.h"
#include "ui_notlistef.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace zv::notes {

namespace {

const QString kEvet = QStringLiteral("Evet");
const QString kHayir = QStringLiteral("Hayır");

QString evetHayir(bool value)
{
    return value ? kEvet : kHayir;
}

grid::GridColumn kolon(const QString& field, const QString& title, int width)
{
    grid::GridColumn column;
    column.fieldName = field;
    column.titleCaption = title;
    column.width = width;
    column.readOnly = true;
    return column;
}

struct Satir
{
    QString path;
    NoteValues note;
    QTime time;
};

} // namespace

QStringList notDosyalari(const QString& notDizini)
{
    // The folder's text ends with its delimiter; without one, the files beside
    // it whose names begin with its last name are the notes.
    const QFileInfo where(notDizini + QStringLiteral("*.INI"));
    QDir folder(where.absolutePath());
    folder.setNameFilters({where.fileName()});
    folder.setFilter(QDir::Files);
    folder.setSorting(QDir::Name);
    QStringList files;
    for (const QFileInfo& file : folder.entryInfoList())
        files << file.absoluteFilePath();
    std::sort(files.begin(), files.end());
    return files;
}

TNotListeF::TNotListeF(QWidget* parentForm, QString notDizini, NotKancalari kancalar)
    : QDialog(parentForm)
    , ui(std::make_unique<Ui::TNotListeF>())
    , m_parentForm(parentForm)
    , m_notDizini(std::move(notDizini))
    , m_kancalar(std::move(kancalar))
    , Not_Tbl_S(&Not_Tbl)
{
    ui->setupUi(this);
    setWindowTitle(m_kancalar.baslik);
    Not_Tbl.setObjectName(QStringLiteral("Not_Tbl"));
    Not_Tbl.addField(QStringLiteral("GORUNSUN"), data::FieldType::String, 5);
    Not_Tbl.addField(QStringLiteral("ALARM"), data::FieldType::String, 5);
    Not_Tbl.addField(QStringLiteral("TARIH"), data::FieldType::Date);
    Not_Tbl.addField(QStringLiteral("SAAT"), data::FieldType::String, 5);
    Not_Tbl.addField(QStringLiteral("NOT"), data::FieldType::String, 255);
    Not_Tbl.addField(QStringLiteral("DOSYA"), data::FieldType::String, 1024);

    ui->RxDBGrid1->setDataSource(&Not_Tbl_S);
    ui->RxDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->RxDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->RxDBGrid1->setColumns({kolon(QStringLiteral("GORUNSUN"), QStringLiteral("Görünsün"), 64),
                               kolon(QStringLiteral("ALARM"), QStringLiteral("Alarm"), 48),
                               kolon(QStringLiteral("TARIH"), QStringLiteral("Tarih"), 75),
                               kolon(QStringLiteral("SAAT"), QStringLiteral("Saat"), 48),
                               kolon(QStringLiteral("NOT"), QStringLiteral("Not"), 340)});
    connect(ui->RxDBGrid1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.column() == 0)
            gorunsunDegistir(index.row());
    });
    connect(ui->ButtonKapat, &QPushButton::clicked, this, &QDialog::reject);

    if (m_kancalar.formCevir) {
        ui->KVFormHeader1->setTitle(general::TurkceKarakterCevir(ui->KVFormHeader1->title()));
        grid::GridColumns columns = ui->RxDBGrid1->columns();
        columns[0].titleCaption = general::TurkceKarakterCevir(columns[0].titleCaption);
        ui->RxDBGrid1->setColumns(columns);
        general::FormKarakterCevir(this);
        m_kancalar.formCevir(this);
    }
    satirlariYukle();
}

TNotListeF::~TNotListeF() = default;

void TNotListeF::basligiAl(const TKVFormHeader& header)
{
    ui->KVFormHeader1->AssignComponent(&header, false);
}

void TNotListeF::satirlariYukle()
{
    std::vector<Satir> rows;
    for (const QString& path : notDosyalari(m_notDizini)) {
        try {
            Satir row{path, readNote(NoteFile::load(path)), {}};
            row.time = notSaati(row.note);
            rows.push_back(row);
        } catch (const NoteFileError&) {
            // An unreadable note is left out of the list.
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Satir& a, const Satir& b) {
        if (a.note.date != b.note.date)
            return a.note.date < b.note.date;
        return a.time.msecsSinceStartOfDay() < b.time.msecsSinceStartOfDay();
    });

    Not_Tbl.close();
    Not_Tbl.open();
    for (const Satir& row : rows) {
        Not_Tbl.append();
        Not_Tbl.fieldByName(QStringLiteral("GORUNSUN")).setValue(evetHayir(row.note.shown));
        Not_Tbl.fieldByName(QStringLiteral("ALARM")).setValue(evetHayir(row.note.alarm));
        Not_Tbl.fieldByName(QStringLiteral("TARIH")).setValue(dateOfValue(row.note.date));
        Not_Tbl.fieldByName(QStringLiteral("SAAT"))
            .setValue(row.time.isValid() ? row.time.toString(QStringLiteral("hh:mm")) : QString());
        Not_Tbl.fieldByName(QStringLiteral("NOT")).setValue(row.note.text.left(255));
        Not_Tbl.fieldByName(QStringLiteral("DOSYA")).setValue(row.path);
        Not_Tbl.post();
    }
    Not_Tbl.first();
}

void TNotListeF::gorunsunDegistir(int row)
{
    if (row < 0 || row >= Not_Tbl.recordCount())
        return;
    Not_Tbl.setRecNo(row + 1);
    const bool shown = Not_Tbl.fieldByName(QStringLiteral("GORUNSUN")).asString() != kEvet;
    const QString path = Not_Tbl.fieldByName(QStringLiteral("DOSYA")).asString();
    try {
        NoteFile note = NoteFile::load(path);
        note.setValue(kGoster, numericBoolean(shown));
        note.save(path);
    } catch (const NoteFileError&) {
        return; // the file is gone: nothing to switch
    }
    Not_Tbl.edit();
    Not_Tbl.fieldByName(QStringLiteral("GORUNSUN")).setValue(evetHayir(shown));
    Not_Tbl.post();
    if (TKvNot1F* window = notPenceresi(m_parentForm, QFileInfo(path).fileName())) {
        if (shown)
            window->showInactive();
        else
            window->hide();
    }
}

} // namespace zv::notes
