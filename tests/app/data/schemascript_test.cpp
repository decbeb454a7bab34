/*
 * Checks a schema script at three levels: cutting one database's section out of a list of lines,
 * reading that section from an archive, and running it to build a real database whose catalogue
 * and behaviour are then queried. The first level works in memory, the second writes small
 * archives into a temporary folder, and the third reads mts.azt from the folder named by
 * ZELVANOR_SHARE. Each test makes its own folder and database, so the tests do not depend on their
 * order. Within one test the steps can share a database and then their order matters.
 */
#include "app/data/schemascript.h"

#include "platform/archive/archive.h"
#include "platform/fb/attachment.h"
#include "platform/fb/error.h"
#include "platform/fb/script.h"
#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"
#include "platform/text/cp1254.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <ostream>

// Readable failure output for Qt strings.
static void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

using zv::app::SchemaScriptError;

// ---------------------------------------------------------------- sections

QStringList script(std::initializer_list<const char*> lines)
{
    // The literals are decoded as UTF-8, so Turkish letters in a test line survive whatever the
    // system code page is.
    QStringList out;
    for (const char* line : lines)
        out.append(QString::fromUtf8(line));
    return out;
}

// One row of the table below; what is put into the trace so that a failure names its row.
struct SectionCase
{
    const char* what;
    QStringList lines;
    QStringList expected; // empty: the section is refused
};

// For DATA.FDB the start line is ######DATA.FDB and the end line is the same text with ######
// added. The lines strictly between them are the result, and blank lines among them are kept.
TEST(ScriptSection, TakesTheLinesBetweenTheMarkers)
{
    // The two markers are not treated alike. Without a start line the section begins at the top of
    // the list, but without an end line it is refused. When both exist in the wrong order, the
    // start line at index 2 and the end line at index 0, the section is refused too; the fallback
    // to the top does not apply. With repeated markers the first of each counts, so the sample
    // with A; and B; gives A; alone.
    const std::vector<SectionCase> cases = {
        {"normal",
         script({"######DOSYA.FDB", "X;", "######DOSYA.FDB######", "######DATA.FDB", "A;", "", "B;",
                 "######DATA.FDB######", "C;"}),
         script({"A;", "", "B;"})},
        {"start line missing: everything before the end line", script({"A;", "B;", "######DATA.FDB######", "C;"}),
         script({"A;", "B;"})},
        {"first occurrence of each marker",
         script({"######DATA.FDB", "A;", "######DATA.FDB######", "######DATA.FDB", "B;", "######DATA.FDB######"}),
         script({"A;"})},
        {"end line missing", script({"######DATA.FDB", "A;"}), {}},
        {"no marker at all", script({"A;", "B;"}), {}},
        {"nothing between the markers", script({"######DATA.FDB", "######DATA.FDB######"}), {}},
        {"only blank lines", script({"######DATA.FDB", "", "  ", "######DATA.FDB######"}), {}},
        {"end line before start line", script({"######DATA.FDB######", "A;", "######DATA.FDB"}), {}},
        {"markers compared as whole lines",
         script({"######DATA.FDB ", "A;", " ######DATA.FDB######", "######DATA.FDBX######"}),
         {}},
        {"start line missing and nothing before the end line", script({"######DATA.FDB######", "A;"}), {}},
    };
    for (const SectionCase& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty expected list stands for an exception, so an empty list returned without a
        // throw fails the row.
        if (c.expected.isEmpty())
            EXPECT_THROW(zv::app::scriptSection(c.lines, QStringLiteral("DATA.FDB")), SchemaScriptError);
        else
            EXPECT_EQ(zv::app::scriptSection(c.lines, QStringLiteral("DATA.FDB")), c.expected);
    }
}

// Compares the whole message, including the quoted section name. The bytes from what() must be
// UTF-8, otherwise the Turkish letters would not match.
TEST(ScriptSection, NamesTheMissingSectionInTurkish)
{
    try {
        zv::app::scriptSection(script({"A;"}), QStringLiteral("DATA.FDB"));
        // Reached when nothing was thrown; it records the failure and returns from the test.
        FAIL() << "no error";
    } catch (const SchemaScriptError& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  QStringLiteral("Veritabanı oluşturma betiğinde \"DATA.FDB\" bölümü bulunamadı."));
    }
}

// ------------------------------------------------- reading from an archive

class ScriptArchive : public ::testing::Test
{
protected:
    // A fatal failure here makes the framework skip the test body, so no test writes to an invalid
    // folder.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // Packs the bytes unchanged as an entry called mts and returns the path of the archive. A
    // second call in the same test would write to the same path.
    QString archiveOf(const QByteArray& script)
    {
        const QString path = dir_.filePath(QStringLiteral("mts.azt"));
        zv::archive::writeArchive(path, {{QStringLiteral("mts"), script}});
        return path;
    }
    // This folder holds the archive and is also passed as the folder to unpack into, which is why
    // scriptLeftBehind looks here for a file named like the entry.
    QString programFolder() const { return dir_.path(); }
    bool scriptLeftBehind() const { return QFile::exists(dir_.filePath(QStringLiteral("mts"))); }

private:
    // Removes the folder and its contents when the fixture is destroyed, after each test.
    QTemporaryDir dir_;
};

TEST_F(ScriptArchive, ReadsCodePageLinesAndDeletesTheUnpackedScript)
{
    // In this code page Ş is a single byte, while UTF-8 needs two, so a reader that assumed UTF-8
    // would garble the name. The CR LF endings matter as well: a CR left on a marker would stop it
    // from matching as a whole line.
    const QByteArray bytes = zv::text::toCp1254(
        QStringLiteral("######DATA.FDB\r\nINSERT INTO T VALUES ('Şirket Ünvanı');\r\nX;\r\n######DATA.FDB######\r\n"));
    const QStringList lines = zv::app::ScriptBolumuOku(archiveOf(bytes), QStringLiteral("DATA.FDB"), programFolder());
    // The expected lines carry no CR, and both markers are gone.
    EXPECT_EQ(lines, QStringList({QStringLiteral("INSERT INTO T VALUES ('Şirket Ünvanı');"), QStringLiteral("X;")}));
    EXPECT_FALSE(scriptLeftBehind());
}

TEST_F(ScriptArchive, MissingSectionRaisesAndStillDeletesTheScript)
{
    // The archive is sound and holds a DATA.FDB section, so asking for DOSYA.FDB fails after
    // unpacking. The file must therefore be deleted on the error path too.
    const QString archive = archiveOf("######DATA.FDB\r\nA;\r\n######DATA.FDB######\r\n");
    EXPECT_THROW(zv::app::ScriptBolumuOku(archive, QStringLiteral("DOSYA.FDB"), programFolder()), SchemaScriptError);
    EXPECT_FALSE(scriptLeftBehind());
}

// Tells two failures apart by type: an archive that does not exist raises ArchiveError, while one
// that can be read but has no mts entry raises SchemaScriptError.
TEST_F(ScriptArchive, MissingOrForeignArchiveRaises)
{
    EXPECT_THROW(zv::app::ScriptBolumuOku(programFolder() + QStringLiteral("/yok.azt"), QStringLiteral("DATA.FDB"),
                                          programFolder()),
                 zv::archive::ArchiveError);

    const QString other = programFolder() + QStringLiteral("/baska.azt");
    zv::archive::writeArchive(other, {{QStringLiteral("baska"), QByteArray("A;")}});
    EXPECT_THROW(zv::app::ScriptBolumuOku(other, QStringLiteral("DATA.FDB"), programFolder()), SchemaScriptError);
}

// ------------------------------------ databases made from the shipped script

QString shippedArchive()
{
    // If the variable is unset, the path becomes relative to the current directory; the first
    // schema test asserts the variable before building anything.
    return QDir(qEnvironmentVariable("ZELVANOR_SHARE")).filePath(QStringLiteral("mts.azt"));
}

// A fresh embedded database made the way the program makes one: page size 4096,
// character set WIN1254, then one section of the shipped script in a single
// transaction with the collation and character set words replaced.
class SchemaDatabase
{
public:
    explicit SchemaDatabase(const QString& section)
    {
        // The section name doubles as the file name, so DATA.FDB is both the part of the script to
        // run and the database created from it.
        const QString path = dir_.filePath(section);
        zv::fb::ConnectParams params;
        params.database = path;
        params.password = QStringLiteral("masterkey");
        db_.create(params, 4096, QStringLiteral("WIN1254"));

        text_ = zv::app::ScriptBolumuOku(shippedArchive(), section, dir_.path()).join(QStringLiteral("\r\n"));
        // With autoDdlCommit off, the table definitions wait for the single commit below. An
        // exception from the script skips that commit and leaves the constructor, so no test goes
        // on with a half-built schema.
        zv::fb::Transaction tr(db_);
        zv::fb::runScript(db_, tr, text_, zv::fb::ScriptOptions{.autoDdlCommit = false});
        tr.commit();
        // Recorded once the build is complete and kept as a flag for the tests to read.
        scriptLeftBehind_ = QFile::exists(dir_.filePath(QStringLiteral("mts")));
    }

    // The first column of every row, trimmed, as text.
    QStringList column(const QString& sql)
    {
        // Nothing is committed because the callers only select. A GEN_ID in such a query still
        // advances its generator, since generators stand outside transaction control.
        zv::fb::Transaction tr(db_);
        zv::fb::Statement st(tr, sql);
        st.execute();
        QStringList out;
        while (st.fetch())
            out.append(st.value(0).toString().trimmed());
        // Rows keep the order the query gave and duplicates stay, so comparing with a one-element
        // list also proves that there was exactly one row. Trimming removes the blank padding of
        // catalogue names.
        return out;
    }

    // For queries without ORDER BY: row order no longer matters, and repeated values collapse into
    // one.
    QSet<QString> columnSet(const QString& sql)
    {
        const QStringList values = column(sql);
        return {values.cbegin(), values.cend()};
    }

    // Runs one statement in its own transaction. If it throws, the commit is not reached and the
    // exception goes to the caller.
    void execute(const QString& sql)
    {
        zv::fb::Transaction tr(db_);
        zv::fb::Statement st(tr, sql);
        st.execute();
        tr.commit();
    }

    bool scriptLeftBehind() const { return scriptLeftBehind_; }
    const QString& scriptText() const { return text_; }

private:
    // Must stay declared before db_. Members are destroyed in reverse order, so the attachment
    // goes first and the folder with the database file is removed after it.
    QTemporaryDir dir_;
    QString text_;
    zv::fb::Attachment db_;
    bool scriptLeftBehind_ = false;
};

QSet<QString> names(std::initializer_list<const char*> list)
{
    QSet<QString> out;
    for (const char* name : list)
        out.insert(QString::fromLatin1(name));
    return out;
}

// What one section must create. The table and generator sets are complete lists, so an unexpected
// extra name fails just as a missing one does; columnCounts may cover fewer tables.
struct ShippedSection
{
    const char* section;
    QSet<QString> tables;
    QSet<QString> generators;
    // Column count of the tables whose forms write every column.
    std::map<QString, int> columnCounts;
};

const std::vector<ShippedSection>& shippedSections()
{
    // Built on the first call and shared afterwards. A table or generator added to the shipped
    // script has to be added here as well.
    static const std::vector<ShippedSection> sections = {
        {"DATA.FDB",
         names({"AYAR", "ISLEM", "ISLEMTUR", "HESAP", "PERSONEL", "PERSONEL_DEPARTMAN", "PERSONEL_YETKI",
                "OZELALANGRUP", "OZELALANTANIM", "ZV_YONETICI", "ISLEM_MUSTERI", "ISLEM_ADLAR", "ISLEM_MUSTERI_EK"}),
         names({"ISLEM_GEN", "ISLEMTUR_GEN", "HESAP_GEN", "PERSONEL_GEN", "PERSONEL_DEPARTMAN_GEN",
                "PERSONEL_YETKI_GEN", "MAKBUZ_NO_GEN"}),
         {{"ISLEM", 25},
          {"ISLEMTUR", 13},
          {"HESAP", 10},
          {"PERSONEL", 25},
          {"PERSONEL_DEPARTMAN", 3},
          {"PERSONEL_YETKI", 3}}},
        {"DOSYA.FDB", names({"DOSYA"}), names({"DOSYA_GEN"}), {{"DOSYA", 6}}},
    };
    return sections;
}

// Builds one database per section and compares its catalogue with the expected sets. The last
// query lists offending fields as TABLE.FIELD and expects none, so a failure prints their names.
// Its ESCAPE clause makes the underscore before BLKODU literal; otherwise it would match any
// character.
TEST(ShippedSchema, EachSectionCreatesItsTablesGeneratorsAndKeys)
{
    ASSERT_FALSE(qEnvironmentVariable("ZELVANOR_SHARE").isEmpty()) << "ZELVANOR_SHARE not set";
    for (const ShippedSection& s : shippedSections()) {
        SCOPED_TRACE(s.section);
        SchemaDatabase db(QString::fromLatin1(s.section));
        EXPECT_FALSE(db.scriptLeftBehind());
        // The creation step swaps this word for the login's collation.
        EXPECT_TRUE(db.scriptText().contains(QLatin1String("PXW_TURK")));

        EXPECT_EQ(db.column(QStringLiteral("SELECT RDB$CHARACTER_SET_NAME FROM RDB$DATABASE")),
                  QStringList{QStringLiteral("WIN1254")});
        EXPECT_EQ(db.column(QStringLiteral("SELECT MON$PAGE_SIZE FROM MON$DATABASE")),
                  QStringList{QStringLiteral("4096")});
        // The system flag can be null for user objects, hence the COALESCE. Views are listed in
        // this catalogue table too, so a user view would also break the equality.
        EXPECT_EQ(db.columnSet(QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS "
                                              "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")),
                  s.tables);
        EXPECT_EQ(db.columnSet(QStringLiteral("SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS "
                                              "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")),
                  s.generators);

        // Every table has an unnamed primary key on its one key column, the way
        // the duplicate checks look it up.
        for (const QString& table : s.tables) {
            // The customer, name and suffix tables are kept by triggers and have no key.
            if (table == QLatin1String("ISLEM_MUSTERI") || table == QLatin1String("ISLEM_ADLAR")
                || table == QLatin1String("ISLEM_MUSTERI_EK"))
                continue;
            // PERSONEL is the exception among the keyed tables; the others use BLKODU.
            const QString key =
                table == QLatin1String("PERSONEL") ? QStringLiteral("BLPERKODU") : QStringLiteral("BLKODU");
            // The server gives unnamed constraints names starting with INTEG_, so a key with a
            // name of its own returns no row. A key over two columns returns two rows. Both differ
            // from the one-element list.
            EXPECT_EQ(db.column(QStringLiteral("SELECT S.RDB$FIELD_NAME FROM RDB$RELATION_CONSTRAINTS C "
                                               "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
                                               "WHERE C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                                               "AND C.RDB$CONSTRAINT_NAME STARTING WITH 'INTEG_' "
                                               "AND C.RDB$RELATION_NAME = '%1'")
                                    .arg(table)),
                      QStringList{key})
                << table.toStdString();
        }
        for (const auto& [table, count] : s.columnCounts) {
            EXPECT_EQ(db.column(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS "
                                               "WHERE RDB$RELATION_NAME = '%1'")
                                    .arg(table)),
                      QStringList{QString::number(count)})
                << table.toStdString();
        }
        // Keys and references are double precision (field type 27).
        EXPECT_EQ(db.column(QStringLiteral("SELECT TRIM(RF.RDB$RELATION_NAME) || '.' || TRIM(RF.RDB$FIELD_NAME) "
                                           "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F "
                                           "ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                                           "WHERE COALESCE(RF.RDB$SYSTEM_FLAG, 0) = 0 AND F.RDB$FIELD_TYPE <> 27 "
                                           "AND (RF.RDB$FIELD_NAME IN ('BLKODU', 'BLPERKODU', 'BLITKODU', "
                                           "'BLPERSONELKODU', 'BLGRUPKODU') OR RF.RDB$FIELD_NAME LIKE '%\\_BLKODU' "
                                           "ESCAPE '\\')")),
                  QStringList());
    }
}

TEST(ShippedSchema, TransactionTableHasItsSearchIndexes)
{
    SchemaDatabase db(QStringLiteral("DATA.FDB"));
    // The index behind the primary key is unique and so filtered out; BLKODU in the expected set
    // therefore needs a separate, non-unique index. Indexes over several columns are left out by
    // the segment count.
    EXPECT_EQ(db.columnSet(QStringLiteral("SELECT S.RDB$FIELD_NAME FROM RDB$INDICES I "
                                          "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
                                          "WHERE I.RDB$RELATION_NAME = 'ISLEM' AND COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0 "
                                          "AND I.RDB$SEGMENT_COUNT = 1 AND COALESCE(I.RDB$UNIQUE_FLAG, 0) = 0")),
              // BLKODU: the descending index of the previous-record step.
              names({"TARIH", "BLITKODU", "MAKBUZ_NO", "ADI_SOYADI", "TESISAT_NO", "BLKODU"}));
    // The trailing 1 is the unique flag. A second column in this index would give a second row and
    // fail the comparison.
    EXPECT_EQ(db.column(QStringLiteral(
                  "SELECT TRIM(I.RDB$RELATION_NAME) || '.' || TRIM(S.RDB$FIELD_NAME) || ' ' || I.RDB$UNIQUE_FLAG "
                  "FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
                  "WHERE I.RDB$INDEX_NAME = 'USER_NAME_INDEX'")),
              QStringList{QStringLiteral("PERSONEL.USERNAME 1")});
}

TEST(ShippedSchema, DataBehavesAsTheProgramNeeds)
{
    // The steps below share this database and rely on their order: the generator must still be at
    // 0 when 2 is added, and the password check expects a single row in PERSONEL.
    SchemaDatabase db(QStringLiteral("DATA.FDB"));

    // A fresh settings row starts numbering at 1; the first advance takes 2 from
    // the generator, so the second receipt gets number 2.
    EXPECT_EQ(db.column(QStringLiteral("SELECT GEN_ID(MAKBUZ_NO_GEN, 2) FROM RDB$DATABASE")),
              QStringList{QStringLiteral("2")});

    // An enciphered password with escapes is longer than the user name.
    const QString password = QString(100, QLatin1Char('%'));
    // The password consists of percent signs, which are also the placeholder mark of arg(). It is
    // inserted by the last arg() call, so its text is not scanned for placeholders again.
    db.execute(QStringLiteral("INSERT INTO PERSONEL (BLPERKODU, USERNAME, USERPWD) "
                              "VALUES (1, 'AHMET', '%1')")
                   .arg(password));
    EXPECT_EQ(db.column(QStringLiteral("SELECT USERPWD FROM PERSONEL")), QStringList{password});

    // A second person with the same user name violates USER_NAME_INDEX, which the
    // error handler recognises by name.
    try {
        // Only the user name repeats; the key is 2, so the primary key cannot be what rejects the
        // row.
        db.execute(QStringLiteral("INSERT INTO PERSONEL (BLPERKODU, USERNAME) VALUES (2, 'AHMET')"));
        ADD_FAILURE() << "duplicate user name accepted";
    } catch (const zv::fb::Error& error) {
        EXPECT_TRUE(error.text().contains(QLatin1String("USER_NAME_INDEX"))) << error.what();
    }

    // Names sort in Turkish alphabetical order.
    const QStringList sorted = {"Cem",   "Çelik", "Irmak", "İnce", "Oya", "Ödül",
                                "Sezer", "Şahin", "Uysal", "Ümit", "Zeki"};
    // Inserts from the end, Zeki with key 11 first and Cem with key 1 last, so rows returned in
    // insertion order would not pass as sorted.
    for (qsizetype i = sorted.size() - 1; i >= 0; --i)
        db.execute(
            QStringLiteral("INSERT INTO ISLEM (BLKODU, ADI_SOYADI) VALUES (%1, '%2')").arg(i + 1).arg(sorted[i]));
    // Sorting by character code would put Çelik after Zeki, because Ç lies above Z in the code
    // page. The expected order thus needs a Turkish collation on the column.
    EXPECT_EQ(db.column(QStringLiteral("SELECT ADI_SOYADI FROM ISLEM ORDER BY ADI_SOYADI")), sorted);
}

} // namespace
