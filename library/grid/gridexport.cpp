#include "library/grid/gridexport.h"

#include "library/controls/kvprogress.h"
#include "library/general/desktopopen.h"
#include "library/general/kvcomponentgenel.h"
#include "library/grid/kvrxdbgrid.h"
#include "platform/data/dataset.h"
#include "platform/desktop/opener.h"
#include "platform/text/cp1254.h"
#include "platform/widgets/waitcursor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSaveFile>
#include <QStatusBar>
#include <QStringEncoder>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace zv::grid {

QString textExportLine(const QStringList& cells)
{
    const QString joined = cells.join(QLatin1Char('\t'));
    QString line;
    line.reserve(joined.size());
    for (qsizetype i = 0; i < joined.size(); ++i) {
        const QChar sign = joined[i];
        if (sign == QLatin1Char('\r')) {
            line += QLatin1Char(' ');
            ++i; // the sign after the CR goes with it
        } else if (sign != QLatin1Char('"')) {
            line += sign;
        }
    }
    return line;
}

QString htmlText(const QString& text)
{
    QString escaped = text.toHtmlEscaped();
    // toHtmlEscaped also writes double quotes; those are removed from the rows
    // afterwards, so they stay plain here.
    escaped.replace(QLatin1String("&quot;"), QLatin1String("\""));
    escaped.replace(QLatin1Char(' '), QLatin1String("&nbsp"));
    return escaped;
}

QStringList htmlHead(const QList<ExportColumn>& columns, bool azerice)
{
    QString titles = QStringLiteral("<TR style=\"BACKGROUND=silver; color:black\">");
    for (const ExportColumn& column : columns)
        titles += QStringLiteral("<TD><strong>") + htmlText(column.title) + QStringLiteral("</strong></TD>");
    titles += QStringLiteral("</TR>");
    return {
        QStringLiteral("<HTML>"),
        // The character set of exportBytes: a browser shows the Turkish letters right.
        QStringLiteral("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=%1\">")
            .arg(azerice ? QStringLiteral("utf-16") : QStringLiteral("windows-1254")),
        QStringLiteral(
            "<STYLE TYPE=\"TEXT/CSS\"> TD {HEIGHT:12PX;FONT-FAMILY:TAHOMA;FONT-SIZE:12PX;BORDER-RIGHT:#000000 "
            "1px Solid;BORDER-BOTTOM:#000000 1px Solid}  .ALIGNRIGHT {TEXT-ALIGN : RIGHT} .ALIGNCENTER "
            "{TEXT-ALIGN:CENTER} </STYLE>"),
        QStringLiteral("<title>Rapor</title>"),
        QStringLiteral("<BODY>"),
        QStringLiteral("<TABLE BORDER= \"0\" CELLSPACING=\"0\" CELLPADDING=\"3\" style=\"BORDER-LEFT:#000000 1px "
                       "Solid;BORDER-TOP:#000000 1px Solid\">"),
        titles,
    };
}

QString htmlTail()
{
    return QStringLiteral("</TABLE> </BODY> </HTML>");
}

QString htmlRow(const QList<ExportColumn>& columns, const QStringList& cells)
{
    QString line = QStringLiteral("<TR>");
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QString& text = cells.value(i);
        if (text.isEmpty() || text == QLatin1String(" ")) {
            line += QStringLiteral("<TD>&nbsp</TD>");
            continue;
        }
        const Qt::Alignment align = columns[i].alignment & Qt::AlignHorizontal_Mask;
        line += align == Qt::AlignRight ? QStringLiteral("<TD class=ALIGNRIGHT>")
            : align == Qt::AlignHCenter ? QStringLiteral("<TD class=ALIGNCENTER>")
                                        : QStringLiteral("<TD>");
        line += htmlText(text) + QStringLiteral("</TD>");
    }
    line.remove(QLatin1Char('"'));
    return line + QStringLiteral("</TR>");
}

QByteArray exportBytes(const QStringList& lines, bool azerice)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    if (!azerice)
        return text::toCp1254(text);
    QStringEncoder encoder(QStringConverter::Utf16LE);
    return QByteArray("\xFF\xFE", 2) + QByteArray(encoder.encode(general::AzericeCevir(text)));
}

bool writeWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString writeNumberedTextFile(const QString& stem, const QByteArray& bytes)
{
    for (int n = 1; n <= kMaxExportFileNumber; ++n) {
        const QString path = stem + QString::number(n) + QStringLiteral(".txt");
        if (!QFileInfo(path).isDir() && writeWhole(path, bytes))
            return path;
    }
    throw std::runtime_error(
        QStringLiteral("Aktarım dosyası yazılamadı: %1").arg(QDir::toNativeSeparators(stem)).toStdString());
}

QString xlsxNumberFormat(const QString& displayFormat)
{
    const qsizetype dot = displayFormat.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    const QString after = displayFormat.mid(dot + 1, 10);
    QString decimals;
    for (const QChar sign : after) {
        if (sign != QLatin1Char('0') && sign != QLatin1Char('#'))
            break;
        decimals += sign;
    }
    return decimals.isEmpty() ? QString() : QStringLiteral("0.") + decimals;
}

namespace {

struct WorkbookCloser
{
    void operator()(lxw_workbook* workbook) const
    {
        if (workbook)
            workbook_close(workbook);
    }
};

void check(lxw_error error, const QString& path)
{
    if (error != LXW_NO_ERROR)
        throw std::runtime_error(QStringLiteral("Çalışma kitabı yazılamadı: %1 (%2)")
                                     .arg(QDir::toNativeSeparators(path), QString::fromUtf8(lxw_strerror(error)))
                                     .toStdString());
}

bool isNumber(const data::Field* field)
{
    return field && data::isNumeric(field->dataType());
}

// How many digits a whole number has.
int digitCount(quint64 value)
{
    int digits = 1;
    for (; value >= 10; value /= 10)
        ++digits;
    return digits;
}

// The length of the text the data set shows for a number without a display
// hook: whole numbers (below 10^15 for a floating one) are counted digit by
// digit, as they are written plainly; any other is written out.
int plainNumberLength(const QVariant& value)
{
    const auto whole = [](qint64 number) {
        return digitCount(number < 0 ? 0 - quint64(number) : quint64(number)) + (number < 0 ? 1 : 0);
    };
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return whole(value.toLongLong());
    case QMetaType::Double: {
        const double number = value.toDouble();
        if (number == std::trunc(number) && std::abs(number) < 1e15 && !(number == 0 && std::signbit(number)))
            return whole(qint64(number));
        break;
    }
    default:
        break;
    }
    return int(data::displayString(value).size());
}

// The worksheet that rows are written to, with the date cells' format.
struct XlsxSheet
{
    lxw_worksheet* sheet;
    lxw_format* dateFormat;
    const QString& path;
};

// Writes one cell from its field (whose value is fetched once) and widens the
// column to the text the data set shows for it: numbers only above 0 (in the
// column's number format), dates as dates, everything else as its shown text.
void writeXlsxCell(const XlsxSheet& out, lxw_row_t row, lxw_col_t c, const data::Field& field, lxw_format* numberFormat,
                   int& width)
{
    const QVariant value = field.value();
    const data::FieldType type = field.dataType();
    if (!value.isValid())
        return;
    if (data::isNumeric(type)) {
        const double number = data::convertValue(data::FieldType::Float, value, field.name()).toDouble();
        if (number > 0)
            check(worksheet_write_number(out.sheet, row, c, number, numberFormat), out.path);
        width = std::max(width, field.getText ? int(field.displayText().size()) : plainNumberLength(value));
    } else if (type == data::FieldType::Date) {
        const QDate date = data::convertValue(data::FieldType::Date, value, field.name()).toDate();
        lxw_datetime when{date.year(), date.month(), date.day(), 0, 0, 0};
        check(worksheet_write_datetime(out.sheet, row, c, &when, out.dateFormat), out.path);
        width = std::max(width, 10);
    } else {
        const QString text = field.getText ? field.displayText() : data::displayString(value);
        const QByteArray bytes = text.toUtf8();
        check(worksheet_write_string(out.sheet, row, c, bytes.constData(), nullptr), out.path);
        width = std::max(width, int(text.size()));
    }
}

} // namespace

void writeXlsx(const QString& path, const QList<ExportColumn>& columns, data::DataSet& dataSet,
               const std::function<void()>& perRow)
{
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray file = QFile::encodeName(path);
    std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(workbook_new_opt(file.constData(), &options));
    if (!workbook)
        check(LXW_ERROR_CREATING_XLSX_FILE, path);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook.get(), nullptr);
    lxw_format* titleFormat = workbook_add_format(workbook.get());
    format_set_bold(titleFormat);
    format_set_align(titleFormat, LXW_ALIGN_CENTER);
    lxw_format* dateFormat = workbook_add_format(workbook.get());
    format_set_num_format(dateFormat, "dd.mm.yyyy");

    const auto count = lxw_col_t(columns.size());
    QList<lxw_format*> formats(columns.size(), nullptr);
    QList<int> widths(columns.size(), 0);
    for (lxw_col_t c = 0; c < count; ++c) {
        const ExportColumn& column = columns[c];
        const QByteArray title = column.title.toUtf8();
        check(worksheet_write_string(sheet, 0, c, title.constData(), titleFormat), path);
        widths[c] = int(column.title.size());
        if (isNumber(column.field)) {
            const QString format = xlsxNumberFormat(column.field->displayFormat());
            if (!format.isEmpty()) {
                formats[c] = workbook_add_format(workbook.get());
                format_set_num_format(formats[c], format.toLatin1().constData());
            }
        }
    }
    const XlsxSheet out{sheet, dateFormat, path};
    lxw_row_t row = 1;
    for (; !dataSet.eof(); dataSet.next(), ++row) {
        for (lxw_col_t c = 0; c < count; ++c)
            if (columns[c].field)
                writeXlsxCell(out, row, c, *columns[c].field, formats[c], widths[c]);
        if (perRow)
            perRow();
    }
    for (lxw_col_t c = 0; c < count; ++c)
        check(worksheet_set_column(sheet, c, c, std::min(widths[c], 80) + 2, nullptr), path);
    lxw_error closed = workbook_close(workbook.release());
    check(closed, path);
}

QList<QLabel*> statusPanels(const QStatusBar& statusBar)
{
    return statusBar.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace zv::grid

namespace zv {
namespace {

// The frame of an export run: the progress bar on the status bar, the data
// set's controls disabled and its after-scroll handler off while the rows are
// walked. Everything is put back when the run ends, also when it fails.
class ExportRun
{
public:
    ExportRun(TKVRXDBGrid& grid, data::DataSet& dataSet, const QString& statement)
        : m_dataSet(dataSet)
        , m_statusBar(grid.statusBar())
        , m_afterScroll(std::move(dataSet.afterScroll))
        , m_row(dataSet.bookmark())
    {
        dataSet.afterScroll = {};
        if (m_statusBar) {
            m_progress = std::make_unique<TKVProgress>(m_statusBar);
            m_progress->setGeometry(230, 2, m_statusBar->width() - 232, m_statusBar->height() - 2);
            m_progress->setForeColor(QColor(0, 0, 255));
            const QList<QLabel*> panels = grid::statusPanels(*m_statusBar);
            bool number = false;
            const double max = panels.size() > 1 ? panels[1]->text().trimmed().toDouble(&number) : 0;
            m_progress->setMax(number ? max : 0);
            m_progress->setStatement(statement);
            m_progress->show();
        }
        dataSet.disableControls();
    }

    ~ExportRun()
    {
        m_progress.reset();
        if (m_statusBar) {
            const QList<QLabel*> panels = grid::statusPanels(*m_statusBar);
            if (!panels.isEmpty())
                panels.first()->show();
            else
                m_statusBar->clearMessage();
        }
        restore();
    }

    // After a complete walk the restored handler is called once.
    void finish()
    {
        restore();
        if (m_dataSet.afterScroll)
            m_dataSet.afterScroll(m_dataSet);
    }

    // One row done: the bar advances (it repaints itself when what it shows
    // changes). No events are served during the walk: a click or a timer
    // that ran inside it could move or close the data set being walked.
    void step()
    {
        if (m_progress)
            m_progress->setPosition(m_progress->Position() + 1);
    }

private:
    data::DataSet& m_dataSet;
    QPointer<QStatusBar> m_statusBar;
    data::DataSet::Event m_afterScroll;
    // The row the user stood on: the walk ends there again.
    data::Bookmark m_row;
    std::unique_ptr<TKVProgress> m_progress;
    bool m_disabled = true;

    void restore()
    {
        if (!m_disabled)
            return;
        m_disabled = false;
        // Also after a failed walk (this runs while its error passes): only a
        // data set that can move goes back, so nothing is thrown from here.
        if (m_dataSet.active() && m_dataSet.state() == data::DataSetState::Browse && m_dataSet.bookmarkValid(m_row))
            m_dataSet.gotoBookmark(m_row);
        m_dataSet.enableControls();
        m_dataSet.afterScroll = std::move(m_afterScroll);
    }
};

QList<grid::ExportColumn> exportColumns(const TKVRXDBGrid& grid, const data::DataSet& dataSet)
{
    QList<grid::ExportColumn> result;
    const grid::GridColumns& columns = grid.columns();
    for (int i = 0; i < columns.size(); ++i) {
        if (!columns[i].visible)
            continue;
        data::Field* field = dataSet.findField(columns[i].fieldName);
        const Qt::Alignment numeric = field && data::isNumeric(field->dataType()) ? Qt::AlignRight : Qt::AlignLeft;
        result.append({grid.columnTitle(i), field, columns[i].alignment.value_or(numeric)});
    }
    return result;
}

QStringList displayTexts(const QList<grid::ExportColumn>& columns)
{
    QStringList cells;
    for (const grid::ExportColumn& column : columns)
        cells.append(column.field ? column.field->displayText() : QString());
    return cells;
}

// Walks the rows from the first to the last, calling perRow on each.
void walkRows(ExportRun& run, data::DataSet& dataSet, const std::function<void()>& perRow)
{
    for (dataSet.first(); !dataSet.eof(); dataSet.next()) {
        perRow();
        run.step();
    }
}

void ensureFolderOf(const QString& stem)
{
    QDir().mkpath(QFileInfo(stem).absolutePath());
}

} // namespace

void TKVRXDBGrid::ExceleAktar(const QString& fileStem, int mode, const QString& programFolder)
{
    data::DataSet* dataSet = activeDataSet();
    if (!dataSet)
        return;
    ensureFolderOf(fileStem);
    const QList<grid::ExportColumn> columns = exportColumns(*this, *dataSet);
    QString path;
    {
        ExportRun run(*this, *dataSet, QStringLiteral("Excel e Aktarılıyor... "));
        if (mode == 1 || mode == 3) {
            QStringList titles;
            for (const grid::ExportColumn& column : columns)
                titles.append(column.title);
            QStringList lines{titles.join(QLatin1Char('\t'))};
            walkRows(run, *dataSet, [&] { lines.append(grid::textExportLine(displayTexts(columns))); });
            run.finish();
            path = grid::writeNumberedTextFile(fileStem, grid::exportBytes(lines, azerice()));
        } else {
            const widgets::WaitCursor wait;
            path = fileStem + QStringLiteral("0.xlsx");
            QFile::remove(path);
            dataSet->first();
            grid::writeXlsx(path, columns, *dataSet, [&] { run.step(); });
            run.finish();
        }
    }
    if (mode == 3)
        desktop::startProgram(QDir(programFolder).filePath(QStringLiteral("scalc")), {QStringLiteral("-o"), path});
    else if (mode == 1)
        // The tab-separated text goes to the spreadsheet program, not to a text editor.
        general::AcildiMi(desktop::openSpreadsheet(path), path, this);
    else
        general::AcildiMi(desktop::openDocument(path), path, this);
}

void TKVRXDBGrid::HTMLyeAktar(const QString& fileStem)
{
    data::DataSet* dataSet = activeDataSet();
    if (!dataSet)
        return;
    ensureFolderOf(fileStem);
    const QList<grid::ExportColumn> columns = exportColumns(*this, *dataSet);
    const QString path = fileStem + QStringLiteral(".html");
    {
        ExportRun run(*this, *dataSet, QStringLiteral("HTML e Aktarılıyor... "));
        QStringList lines = grid::htmlHead(columns, azerice());
        walkRows(run, *dataSet, [&] { lines.append(grid::htmlRow(columns, displayTexts(columns))); });
        lines.append(grid::htmlTail());
        run.finish();
        if (!grid::writeWhole(path, grid::exportBytes(lines, azerice())))
            throw std::runtime_error(
                QStringLiteral("Aktarım dosyası yazılamadı: %1").arg(QDir::toNativeSeparators(path)).toStdString());
    }
    general::AcildiMi(desktop::openDocument(path), path, this);
}

} // namespace zv
