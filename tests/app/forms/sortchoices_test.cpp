#include "app/forms/errorhandler.h"
#include "app/forms/sortchoices.h"

#include "formstest.h"
#include "library/filters/kvlangcombobox.h"
#include "library/grid/kvrxdbgrid.h"
#include "platform/data/query.h"
#include "platform/text/cp1254.h"
#include "tests/support/fbtestdb.h"
#include "tests/support/filebytes.h"

#include <QCheckBox>
#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

using zv::TKvLangComboBox;
using zv::forms::test::ScopedEnv;
using zv::test::readFileBytes;
using zv::test::writeFileBytes;

// A list form with its five sort levels, in a home of its own.
struct SortForm
{
    QTemporaryDir home;
    ScopedEnv env{"ZELVANOR_HOME", home.path().toUtf8()};
    QWidget form;
    QList<TKvLangComboBox*> combos;
    QList<QCheckBox*> ticks;

    explicit SortForm(const QString& name = QStringLiteral("F_IslemF"))
    {
        form.setObjectName(name);
        for (int level = 1; level <= 5; ++level) {
            auto* combo = new TKvLangComboBox(&form);
            combo->setObjectName(QStringLiteral("ComboSIRA%1").arg(level));
            combo->addEntry(QStringLiteral("Yok"), QStringLiteral("Yok"));
            combo->addEntry(QStringLiteral("Tarih"), QStringLiteral("ISLEM.TARIH"));
            combo->addEntry(QStringLiteral("Makbuz No"), QStringLiteral("ISLEM.MAKBUZ_NO"));
            combos.append(combo);
            auto* tick = new QCheckBox(&form);
            tick->setObjectName(QStringLiteral("CheckDESC%1").arg(level));
            ticks.append(tick);
        }
    }
    QString file() const { return zv::forms::siralamaDosyasi(); }
    void load() { zv::forms::SiralamaYukle(form, combos, ticks); }
    void save() { zv::forms::SiralamaKaydet(form, combos, ticks); }
};

TEST(SortIni, RecordBytesFollowTheLayout)
{
    SortForm f;
    f.combos[0]->setCurrentIndex(1);
    f.ticks[0]->setChecked(true);
    f.combos[2]->setCurrentIndex(2);
    f.combos[3]->setCurrentIndex(-1);
    f.save();
    const QByteArray bytes = readFileBytes(f.file());
    ASSERT_EQ(bytes.size(), zv::forms::kSortRecordSize);
    EXPECT_EQ(bytes.mid(0, 9),
              QByteArray("\x08"
                         "F_IslemF"));
    EXPECT_EQ(bytes.mid(31, 12),
              QByteArray("\x0B"
                         "ISLEM.TARIH"));
    EXPECT_EQ(bytes.mid(132, 4),
              QByteArray("\x03"
                         "Yok"));
    EXPECT_EQ(bytes.mid(233, 16),
              QByteArray("\x0F"
                         "ISLEM.MAKBUZ_NO"));
    EXPECT_EQ(bytes.at(334), '\0'); // no selection: an empty code
    EXPECT_EQ(bytes.mid(435, 4),
              QByteArray("\x03"
                         "Yok"));
    EXPECT_EQ(bytes.mid(536, 20), QByteArray("\0\0\0\0\1\0\0\0\1\0\0\0\1\0\0\0\1\0\0\0", 20));

    // Saving again replaces the record; the text after a shorter code keeps its bytes.
    f.combos[0]->setCurrentIndex(0);
    f.save();
    const QByteArray again = readFileBytes(f.file());
    ASSERT_EQ(again.size(), zv::forms::kSortRecordSize);
    EXPECT_EQ(again.mid(31, 12),
              QByteArray("\x03"
                         "YokEM.TARIH"));

    // Another form appends; a name longer than 30 signs is cut; Turkish letters are code page 1254.
    QWidget other;
    other.setObjectName(QStringLiteral("Çok_uzun_bir_form_adi_ki_otuzu_gecer"));
    zv::forms::SiralamaKaydet(other, f.combos, f.ticks);
    const QByteArray two = readFileBytes(f.file());
    ASSERT_EQ(two.size(), 2 * zv::forms::kSortRecordSize);
    EXPECT_EQ(two.at(556), char(30));
    EXPECT_EQ(two.at(557), char(0xC7));
    EXPECT_EQ(zv::forms::decodeSortRecord(two.mid(556)).formAdi, QStringLiteral("Çok_uzun_bir_form_adi_ki_otuzu"));
}

TEST(SortIni, LoadRestoresTheChoicesAndFallsBackToYok)
{
    SortForm f;
    f.load(); // no file yet: created empty, nothing stored
    EXPECT_TRUE(QFile::exists(f.file()));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(f.combos[i]->currentIndex(), 0);
        EXPECT_FALSE(f.ticks[i]->isChecked());
    }
    zv::forms::SiralamaKaydi stored;
    stored.formAdi = QStringLiteral("F_IslemF");
    stored.siraAlani = {QStringLiteral("ISLEM.MAKBUZ_NO"), QStringLiteral("ISLEM.SILINDI"), QStringLiteral("Yok"),
                        QStringLiteral("Yok"), QStringLiteral("Yok")};
    stored.siraYonu = {0, 1, 1, 0, 1};
    writeFileBytes(f.file(), zv::forms::encodeSortRecord(stored));
    f.load();
    EXPECT_EQ(f.combos[0]->currentIndex(), 2);
    EXPECT_TRUE(f.ticks[0]->isChecked());
    EXPECT_EQ(f.combos[1]->currentIndex(), -1); // a code no longer offered
    EXPECT_TRUE(f.ticks[3]->isChecked());
    f.save();
    EXPECT_EQ(zv::forms::decodeSortRecord(readFileBytes(f.file())).siraAlani[1], QString());
}

TEST(SortIni, DamagedFileStillOpensAndClosesAList)
{
    SortForm f;
    zv::forms::SiralamaKaydi first;
    first.formAdi = QStringLiteral("F_PersonelF");
    first.siraAlani = {QStringLiteral("PERSONEL.ADI"), {}, {}, {}, {}};
    QByteArray damaged = zv::forms::encodeSortRecord(first) + QByteArray(100, 'x');
    writeFileBytes(f.file(), damaged);
    f.combos[0]->setCurrentIndex(2);
    f.load(); // the broken tail is ignored: no record for this form
    EXPECT_EQ(f.combos[0]->currentIndex(), 0);
    f.load();
    // The error log names the damaged file once, however often it is read.
    const QStringList log = zv::text::fromCp1254(readFileBytes(zv::forms::programHataKaydi()))
                                .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].endsWith(QStringLiteral(" - Bozuk dosya atlandı: ") + QDir::toNativeSeparators(f.file())
                                + QStringLiteral(" (sonundaki yarım kayıt okunmadı)")))
        << log[0].toStdString();
    f.combos[0]->setCurrentIndex(1);
    f.save(); // appended at the next whole record, over the broken tail
    const QByteArray bytes = readFileBytes(f.file());
    ASSERT_EQ(bytes.size(), 2 * zv::forms::kSortRecordSize);
    EXPECT_EQ(zv::forms::decodeSortRecord(bytes.left(556)).siraAlani[0], QStringLiteral("PERSONEL.ADI"));
    EXPECT_EQ(zv::forms::decodeSortRecord(bytes.mid(556)).formAdi, QStringLiteral("F_IslemF"));
    f.combos[0]->setCurrentIndex(0);
    f.load();
    EXPECT_EQ(f.combos[0]->currentIndex(), 1);
}

TEST(SortIni, OrderByLineFromTheChosenLevels)
{
    SortForm f;
    zv::data::Query query;
    query.sql() << QStringLiteral("SELECT * FROM ISLEM");
    zv::forms::SiralamaUygula(f.form, query);
    EXPECT_EQ(query.sql().size(), 1); // all "Yok"
    f.combos[1]->setCurrentIndex(2);
    EXPECT_EQ(zv::forms::siralamaMetni(f.form), QStringLiteral(" ISLEM.MAKBUZ_NO"));
    f.combos[0]->setCurrentIndex(1);
    f.ticks[0]->setChecked(true);
    f.combos[1]->setCurrentIndex(0);
    f.combos[2]->setCurrentIndex(2);
    zv::forms::SiralamaUygula(f.form, query);
    EXPECT_EQ(query.sql().last(), QStringLiteral("ORDER BY  ISLEM.TARIH DESC, ISLEM.MAKBUZ_NO"));
    QWidget bare;
    EXPECT_EQ(zv::forms::siralamaMetni(bare), QString());
}

TEST(SortIni, CombosOfferIndexedColumnsFirstAndEveryShownColumnLater)
{
    zv::test::TestDatabase db;
    db.execute(QStringLiteral("CREATE TABLE ISLEMTUR (BLKODU INTEGER NOT NULL PRIMARY KEY, ISLEM_TANIMI VARCHAR(40))"));
    db.execute(QStringLiteral("CREATE TABLE ISLEM (BLKODU INTEGER NOT NULL PRIMARY KEY, BLITKODU INTEGER, TARIH DATE, "
                              "MAKBUZ_NO VARCHAR(20), ADI_SOYADI VARCHAR(40), ACIKLAMA VARCHAR(40))"));
    db.execute(QStringLiteral("CREATE INDEX ISLEM_TARIH ON ISLEM (TARIH)"));
    db.execute(QStringLiteral("CREATE INDEX ISLEM_TARIH_MAKBUZ ON ISLEM (TARIH, MAKBUZ_NO)"));
    db.execute(QStringLiteral("CREATE INDEX ISLEM_ACIKLAMA ON ISLEM (ACIKLAMA)"));
    SortForm f;
    zv::data::Query list(db.transaction());
    list.sql() << QStringLiteral("SELECT ISLEM.BLKODU, ISLEM.TARIH, ISLEM.MAKBUZ_NO, ISLEM.ADI_SOYADI, "
                                 "ISLEMTUR.ISLEM_TANIMI, ISLEM.ACIKLAMA")
               << QStringLiteral("FROM ISLEM LEFT JOIN ISLEMTUR ON ISLEMTUR.BLKODU=ISLEM.BLITKODU")
               << QStringLiteral("WHERE 1=1");
    list.open();
    zv::data::DataSource source(&list);
    auto* grid = new zv::TKVRXDBGrid(&f.form);
    grid->setDataSource(&source);
    zv::grid::GridColumns columns;
    for (const auto& [field, title] : {std::pair{"TARIH", "Tarih"}, std::pair{"MAKBUZ_NO", "Makbuz No"},
                                       std::pair{"ADI_SOYADI", "Adı Soyadı"}, std::pair{"ISLEM_TANIMI", "İşlem"}}) {
        zv::grid::GridColumn column;
        column.fieldName = QString::fromLatin1(field);
        column.titleCaption = QString::fromUtf8(title);
        columns.append(column);
    }
    grid->setColumns(columns);
    zv::data::Query metadata(db.transaction());
    zv::forms::SiralamaAlanlariDoldur(metadata, list, QStringLiteral("ISLEM"), true, f.combos);

    // Level 1: indexed and shown (TARIH twice, being in two indexes); ACIKLAMA is not shown.
    QStringList first = f.combos[0]->FieldList();
    EXPECT_EQ(first.first(), QStringLiteral("Yok"));
    first.removeFirst();
    first.sort();
    EXPECT_EQ(first, (QStringList{"ISLEM.MAKBUZ_NO", "ISLEM.TARIH", "ISLEM.TARIH"}));
    // Level 2: those, then the other shown columns by origin.
    const QStringList second = f.combos[1]->FieldList();
    EXPECT_EQ(second.mid(f.combos[0]->count()), (QStringList{"ISLEM.ADI_SOYADI", "ISLEMTUR.ISLEM_TANIMI"}));
    EXPECT_EQ(f.combos[1]->itemText(f.combos[1]->count() - 1), QStringLiteral("İşlem"));
    EXPECT_EQ(f.combos[4]->FieldList(), second);

    // The chosen order runs on the engine.
    f.combos[0]->setCurrentIndex(1);
    f.combos[1]->setCurrentIndex(f.combos[1]->count() - 1);
    f.ticks[1]->setChecked(true);
    list.close();
    zv::forms::SiralamaUygula(f.form, list);
    EXPECT_TRUE(list.sql().last().endsWith(QStringLiteral(", ISLEMTUR.ISLEM_TANIMI DESC")));
    EXPECT_NO_THROW(list.open());
}

} // namespace
