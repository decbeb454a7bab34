// Overlong texts pasted into the transaction window's text boxes.
#include "tests/app/records/islemtestsupport.h"

#include "platform/data/dbmemo.h"

#include <QClipboard>
#include <QPlainTextEdit>

namespace zv::records::test {
namespace {

class IslemAlanUzunlugu : public IslemFixture
{
public:
    // The length of an ISLEM text column as the database defines it.
    int kolonUzunlugu(const QString& kolon)
    {
        return tekDeger(QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS R "
                                       "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                                       "WHERE R.RDB$RELATION_NAME = 'ISLEM' AND R.RDB$FIELD_NAME = '%1'")
                            .arg(kolon))
            .toInt();
    }
};

// Every text box bound to a text column of ISLEM ("Makbuz No", "Adı Soyadı",
// "Tesisat No", "Fatura No", the two notes) takes no more of a 10,000-sign
// paste than its column holds: the record saves without a box and stores the
// text cut to the column.
TEST_F(IslemAlanUzunlugu, APastedLongTextIsCutToItsColumnAndTheRecordSaves)
{
    MessageBoxRecorder kutular;
    auto form = yeniForm();
    yeniKayit(*form, 1);
    doldur(*form);
    const QString uzun = QString(10000, u'7');
    QApplication::clipboard()->setText(uzun);
    QMap<QString, int> uzunluklar;
    for (QWidget* kutu : form->findChildren<QWidget*>()) {
        auto* bagli = dynamic_cast<data::DataAware*>(kutu);
        auto* duz = qobject_cast<QLineEdit*>(kutu);
        auto* memo = qobject_cast<QPlainTextEdit*>(kutu);
        if (!bagli || !bagli->field() || bagli->field()->dataType() != data::FieldType::String || (!duz && !memo)
            || !kutu->isVisible() || (duz && duz->isReadOnly()) || (memo && memo->isReadOnly()))
            continue;
        SCOPED_TRACE(kutu->objectName().toStdString());
        kutu->setFocus();
        QTest::keyClick(kutu, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(kutu, Qt::Key_V, Qt::ControlModifier);
        ayril(kutu);
        const int uzunluk = kolonUzunlugu(bagli->dataField());
        ASSERT_GT(uzunluk, 0);
        EXPECT_EQ((duz ? duz->text() : memo->toPlainText()).size(), uzunluk);
        uzunluklar.insert(bagli->dataField(), uzunluk);
    }
    const QStringList beklenen = {QStringLiteral("ACIKLAMA"),   QStringLiteral("ACIKLAMA_MAKBUZ"),
                                  QStringLiteral("ADI_SOYADI"), QStringLiteral("FATURA_NO"),
                                  QStringLiteral("MAKBUZ_NO"),  QStringLiteral("TESISAT_NO")};
    ASSERT_EQ(uzunluklar.keys(), beklenen);

    kaydet(*form);
    ASSERT_EQ(form->Islem_Ds.state(), data::DataSetState::Browse) << balonMetni().toStdString();
    EXPECT_EQ(kutular.texts(), QStringList());
    const QVariantList kayit = satir(beklenen.join(u','), alan(*form, "BLKODU"));
    ASSERT_EQ(kayit.size(), beklenen.size());
    for (int i = 0; i < beklenen.size(); ++i)
        EXPECT_EQ(kayit[i].toString(), uzun.left(uzunluklar[beklenen[i]])) << beklenen[i].toStdString();
}

} // namespace
} // namespace zv::records::test
