#include "app/data/recordhelpers.h"

#include "app/data/d_genel.h"
#include "app/data/formhooks.h"
#include "app/session/loginstate.h"

#include "platform/data/dataerror.h"
#include "platform/data/datasettablemodel.h"
#include "platform/data/editabledataset.h"
#include "platform/data/query.h"
#include "platform/fb/generator.h"
#include "platform/fb/sqllexer.h"
#include "platform/fb/transaction.h"
#include "platform/text/turkish.h"
#include "platform/widgets/waitcursor.h"

#include <QAction>
#include <QComboBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>

#include <limits>

namespace zv::app {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// True only while KayitYenile or TabloAcBul is inside its own locate.
bool g_yerDegistiriliyor = false;

class YerDegistirme
{
public:
    YerDegistirme() { g_yerDegistiriliyor = true; }
    ~YerDegistirme() { g_yerDegistiriliyor = false; }
    YerDegistirme(const YerDegistirme&) = delete;
    YerDegistirme& operator=(const YerDegistirme&) = delete;
};

QString ilkAlanAdi(const data::DataSet& dataSet)
{
    if (dataSet.fieldCount() == 0)
        throw data::DataError(QStringLiteral("%1: no field to order by").arg(dataSet.objectName()));
    return dataSet.field(0).name();
}

void selectMetniAta(data::DataSet& dataSet, const QString& text)
{
    if (auto* editable = qobject_cast<data::EditableDataSet*>(&dataSet))
        editable->setSelectSql(text);
    else if (auto* query = qobject_cast<data::Query*>(&dataSet))
        query->setSql(text);
    else
        throw data::DataError(QStringLiteral("%1: not an SQL data set").arg(dataSet.objectName()));
}

void afterScrollCalistir(data::DataSet& dataSet)
{
    if (dataSet.afterScroll)
        dataSet.afterScroll(dataSet);
}

void commitOrRollbackQuietly(fb::Transaction& transaction) noexcept
{
    try {
        transaction.commit();
    } catch (...) {
        transaction.rollbackQuietly();
    }
}

const data::DataSetTableModel* gridModeli(const QTableView& grid)
{
    return qobject_cast<const data::DataSetTableModel*>(grid.model());
}

void mesaj(const QString& text, QWidget* control)
{
    bilgiVer(text, session::oturum().MesajTipi, control);
}

QWidget* navigatorOf(QObject* trigger)
{
    auto* action = qobject_cast<QAction*>(trigger);
    if (!action || !action->parent())
        return nullptr;
    return action->parent()->findChild<QWidget*>(QStringLiteral("BiDiDBNavigator1"));
}

void kaydiAc(data::EditableDataSet& record, const QString& table, const QString& keyColumn, const QString& key)
{
    TabloAc(record, table, keyColumn + QLatin1Char('=') + key, QString());
}

// Moves the list one row on and opens its row's record; false at the list's end.
bool listeIleGez(data::DataSet& list, data::EditableDataSet& record, const QString& table, const QString& keyColumn,
                 bool onceki)
{
    if (onceki ? list.bof() : list.eof())
        return false;
    onceki ? list.prior() : list.next();
    kaydiAc(record, table, keyColumn, anahtarMetni(list.fieldByName(keyColumn).asLargeInt()));
    return true;
}

// Finds the neighbouring key in the table; false when there is none.
bool tabloIleGez(data::EditableDataSet& record, const QString& table, const QString& keyColumn, bool onceki)
{
    if (!D_Genel)
        throw data::DataError(QStringLiteral("KayitGez: no data module"));
    data::Query& query = D_Genel->Genel_Q;
    const QString current = anahtarMetni(record.fieldByName(keyColumn).asLargeInt());
    query.close();
    query.sql() = QStringList{
        QStringLiteral("SELECT FIRST 1 ") + keyColumn + QStringLiteral(" FROM ") + table,
        QStringLiteral("WHERE ") + keyColumn + (onceki ? QLatin1Char('<') : QLatin1Char('>')) + current,
        QStringLiteral("ORDER BY ") + keyColumn + (onceki ? QStringLiteral(" DESC") : QString()),
    };
    query.open();
    const int key = query.isEmpty() ? 0 : query.field(0).asInteger();
    if (key <= 0)
        return false;
    kaydiAc(record, table, keyColumn, QString::number(key));
    return true;
}

} // namespace

QString anahtarMetni(KayitKodu key)
{
    return QString::number(key);
}

KayitKodu kayitKodu(const QVariant& value)
{
    bool sayi = false;
    const double kod = value.toDouble(&sayi);
    return sayi ? qRound64(kod) : 0;
}

KayitKodu YeniKayitKodu(fb::Transaction& transaction, const QString& generator, int increment)
{
    const bool started = !transaction.active();
    transaction.ensureStarted();
    try {
        const qlonglong value = fb::generatorValue(transaction, generator, increment);
        if (started)
            transaction.commit();
        return value;
    } catch (...) {
        // A transaction this call started never stays open, whatever failed.
        if (started)
            commitOrRollbackQuietly(transaction);
        throw;
    }
}

int GenIdAl(fb::Transaction& transaction, int increment, const QString& generator)
{
    const KayitKodu value = YeniKayitKodu(transaction, generator, increment);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw data::DataError(QStringLiteral("%1: %2 does not fit a record key").arg(generator).arg(value));
    return int(value);
}

bool TabloAc(data::DataSet& dataSet, const QString& table, const QString& condition, const QString& order)
{
    QString text = QStringLiteral("SELECT * FROM ") + table + kCrLf;
    if (!condition.isEmpty())
        text += QStringLiteral("WHERE ") + condition + kCrLf;
    if (!order.isEmpty())
        text += QStringLiteral("ORDER BY ") + order;
    else if (qobject_cast<data::EditableDataSet*>(&dataSet))
        text += QStringLiteral("ORDER BY ") + ilkAlanAdi(dataSet);
    dataSet.close();
    selectMetniAta(dataSet, text);
    dataSet.open();
    return dataSet.recordCount() > 0;
}

bool TabloAcBul(data::EditableDataSet& dataSet, const QString& table, const QString& fieldName, const QVariant& value)
{
    const widgets::WaitCursor imlec; // while the database works
    const QString order = ilkAlanAdi(dataSet);
    dataSet.close();
    dataSet.selectSql() = QStringList{QStringLiteral("SELECT * FROM ") + table, QStringLiteral("ORDER BY ") + order};
    dataSet.open();
    bool found = false;
    {
        const YerDegistirme yer;
        found = dataSet.locate(fieldName, value);
    }
    afterScrollCalistir(dataSet);
    return found;
}

void KayitYenile(data::DataSet& dataSet)
{
    if (!dataSet.active())
        dataSet.open();
    const QString keyName = ilkAlanAdi(dataSet);
    const QVariant key = dataSet.isEmpty() ? QVariant() : dataSet.fieldByName(keyName).value();
    dataSet.close();
    dataSet.open();
    if (g_yerDegistiriliyor) {
        dataSet.locate(keyName, key);
        return;
    }
    {
        const YerDegistirme yer;
        dataSet.locate(keyName, key);
    }
    afterScrollCalistir(dataSet);
}

bool yerDegistiriliyor()
{
    return g_yerDegistiriliyor;
}

bool DuzenlemedeMi(const data::DataSet& dataSet)
{
    return dataSet.editing();
}

int GridKolonNo(const QTableView& grid, const QString& fieldName)
{
    const data::DataSetTableModel* model = gridModeli(grid);
    if (!model)
        return -1;
    for (int column = 0; column < model->columnCount(); ++column) {
        const data::Field* field = model->fieldAt(column);
        if (field && field->name() == fieldName)
            return column;
    }
    return -1;
}

void GridKolonGorunur(QTableView& grid, const QString& fieldName, bool visible)
{
    const int column = GridKolonNo(grid, fieldName);
    if (column >= 0)
        grid.setColumnHidden(column, !visible);
}

void DenetimAlanlariGizle(QWidget* tabSheet, QTableView& grid)
{
    const bool sysdba = session::oturum().SysdbaMi;
    if (tabSheet) {
        // A page of a tab widget sits in the widget's stack.
        auto* stack = qobject_cast<QStackedWidget*>(tabSheet->parentWidget());
        auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        if (tabs && tabs->indexOf(tabSheet) >= 0)
            tabs->setTabVisible(tabs->indexOf(tabSheet), sysdba);
        else
            tabSheet->setVisible(sysdba);
    }
    if (sysdba)
        return;
    for (const char* name : {"KAYDEDEN", "DEGISTIREN", "DEGISTIRME_TARIHI", "DEGISTIRME_SAATI"})
        GridKolonGorunur(grid, QLatin1String(name), false);
}

QString TurkceBuyukHarf(const QString& text)
{
    return text::turkishUpperLetters(text);
}

QChar AsciiBuyukHarf(QChar key)
{
    static const QString turkish = QStringLiteral("ÇçĞğÖöÜüİıŞş");
    static const QString plain = QStringLiteral("CCGGOOUUIISS");
    const char16_t c = key.unicode();
    if (c == 8 || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '_')
        return key;
    if (c >= 'a' && c <= 'z')
        return QChar(c - 'a' + 'A');
    const qsizetype index = turkish.indexOf(key);
    return index >= 0 ? plain.at(index) : QChar(0);
}

void ComboDoldur(data::Query& query, const QString& table, const QString& column, const QString& condition,
                 const QList<QComboBox*>& combos, const QString& order)
{
    for (QComboBox* combo : combos) {
        combo->clear();
        combo->addItem(QStringLiteral(" "));
    }
    query.close();
    QStringList& sql = query.sql();
    sql = QStringList{QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + table};
    if (!condition.isEmpty())
        sql << QStringLiteral("WHERE  ") + condition;
    sql << QStringLiteral("GROUP BY ") + column;
    if (!order.isEmpty())
        sql << QStringLiteral("ORDER BY ") + order;
    query.open();
    for (; !query.eof(); query.next()) {
        const QString text = query.field(0).asString();
        for (QComboBox* combo : combos)
            combo->addItem(text);
    }
    query.close();
}

void KosulOlustur(const QString& value, int kind, QString& result)
{
    const QString collate = session::oturum().VeritabaniCollate.trimmed().isEmpty()
        ? QString()
        : QStringLiteral(" COLLATE ") + session::oturum().VeritabaniCollate;
    const QString upper = QStringLiteral("UPPER(") + fb::sqllexer::stringLiteral(value) + collate + QLatin1Char(')');
    // "Starts with" and "contains" find a typed "%" or "_" as it is typed.
    const QString pattern =
        QStringLiteral("UPPER(") + fb::sqllexer::stringLiteral(fb::sqllexer::likeEscaped(value)) + collate + u')';
    const QString escape = fb::sqllexer::likeEscapeClause();
    const QString percent = QStringLiteral("'%'");
    switch (kind) {
    case KosulEsit:
        result = QStringLiteral("=") + upper;
        break;
    case KosulKucuk:
        result = QStringLiteral("<") + upper;
        break;
    case KosulBuyuk:
        result = QStringLiteral(">") + upper;
        break;
    case KosulFarkli:
        result = QStringLiteral("<>") + upper;
        break;
    case KosulKucukEsit:
        result = QStringLiteral("<=") + upper;
        break;
    case KosulBuyukEsit:
        result = QStringLiteral(">=") + upper;
        break;
    case KosulIleBaslar:
        result = QStringLiteral("LIKE ") + pattern + QStringLiteral(" || ") + percent + escape;
        break;
    case KosulIleBaslamaz:
        result = QStringLiteral("NOT LIKE ") + pattern + QStringLiteral(" || ") + percent + escape;
        break;
    case KosulIcerir:
        result = QStringLiteral("LIKE ") + percent + QStringLiteral(" || ") + pattern + QStringLiteral(" || ") + percent
            + escape;
        break;
    case KosulIcermez:
        result = QStringLiteral("NOT LIKE ") + percent + QStringLiteral(" || ") + pattern + QStringLiteral(" ||")
            + percent + escape;
        break;
    case KosulBos:
        result = QStringLiteral("IS NULL");
        break;
    case KosulDoluMu:
        result = QStringLiteral("IS NOT NULL");
        break;
    default:
        break;
    }
}

bool YetkiVarMi(const QString& key)
{
    return session::oturum().SysdbaMi || session::oturum().KullaniciYetkileri.contains(key, Qt::CaseInsensitive);
}

bool YetkiKontrol(int kind, const QString& key, QWidget* control, const QString& extra)
{
    if (YetkiVarMi(key))
        return true;
    const QString head = QStringLiteral("Kullanıcı : ") + session::oturum().KullaniciGorunenAdi + QLatin1Char(' ')
        + session::oturum().KullaniciSoyadi + QLatin1Char('\n');
    switch (kind) {
    case YetkiRedMetin:
        mesaj(head + extra, control);
        break;
    case YetkiRedEkle:
        mesaj(head + QStringLiteral("Kayıt eklemek için yetkiniz yok."), control);
        break;
    case YetkiRedSil:
        mesaj(head + QStringLiteral("Kayıt silmek için yetkiniz yok."), control);
        break;
    case YetkiRedDuzenle:
        mesaj(head + QStringLiteral("Kayıt düzenlemek için yetkiniz yok."), control);
        break;
    default:
        break;
    }
    return false;
}

void KayitGez(QObject* trigger, data::DataSet* list, data::EditableDataSet& record, const QString& table,
              const QString& keyColumn)
{
    balonuGizle();
    QWidget* control = navigatorOf(trigger);
    if (record.editing()) {
        mesaj(QStringLiteral("Öncelikle kaydı tamamlayınız."), control);
        return;
    }
    const bool onceki = trigger && trigger->objectName().contains(QLatin1String("Prior"));
    const bool moved =
        list ? listeIleGez(*list, record, table, keyColumn, onceki) : tabloIleGez(record, table, keyColumn, onceki);
    if (!moved)
        mesaj(onceki ? QStringLiteral("Şu an ilk kayıttasınız") : QStringLiteral("Şu an son kayıttasınız"), control);
}

} // namespace zv::app
