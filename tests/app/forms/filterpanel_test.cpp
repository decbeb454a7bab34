/*
 * Tests the filter part of list forms: gathering the editors' conditions into a query, emptying
 * them, the wait panel, the user's own filter fields and the two dialogs that change criteria and
 * fields. Most tests build a ListForm, or a CustomFields that adds a real table and an open query,
 * then drive the zv::forms functions and check the SQL text, the widgets or the stored file. The
 * functions find widgets through the form's object tree, so object names and parents matter as
 * much as pointers. The session from oturum() is shared by all tests, so a value must be set
 * before the call that reads it.
 */
#include "app/forms/filterpanel.h"
#include "app/forms/k_filtrecutomizef.h"
#include "app/forms/k_filtreozelkriterf.h"

#include "app/session/loginstate.h"
#include "formstest.h"
#include "library/controls/datasetaction.h"
#include "library/filters/kvlangcombobox.h"
#include "platform/data/query.h"
#include "platform/fb/error.h"
#include "platform/ini/inifile.h"
#include "tests/support/fbtestdb.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using namespace zv::filters;
using zv::forms::test::MessageBoxRecorder;
using zv::forms::test::ScopedEnv;

// Counts the paint events of the widgets of one name, from any window.
struct PaintCounter : QObject
{
    // Installed on the application object, the filter sees events of widgets created later too, so
    // the counter can exist before the panel it counts. Qt drops the filter when the counter is
    // destroyed.
    explicit PaintCounter(QString name)
        : name(std::move(name))
    {
        qApp->installEventFilter(this);
    }
    // Returns false in every case, so counting never holds an event back from its widget.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->objectName() == name)
            ++count;
        return false;
    }
    QString name;
    int count = 0;
};

// The wait panels that show on a form (kept hidden between the waits): its
// own, a direct child, or with deep, those of the forms inside it too.
int shownPanels(const QWidget& form, bool deep = false)
{
    const auto options = deep ? Qt::FindChildrenRecursively : Qt::FindDirectChildrenOnly;
    int shown = 0;
    // isHidden() asks whether the panel itself was hidden, not whether it is on screen. Several
    // tests never show the form, and isVisible() would count 0 there even during a wait.
    for (const QWidget* panel : form.findChildren<QWidget*>(QStringLiteral("PanelFILTRE"), options))
        shown += panel->isHidden() ? 0 : 1;
    return shown;
}

// A list form with a few filter editors, in a home of its own.
struct ListForm
{
    // The order of the members matters: env reads home.path(), so home must be built first, and
    // the editors need form as their parent. The form owns the editors, so nothing here deletes
    // them.
    QTemporaryDir home;
    ScopedEnv env{"ZELVANOR_HOME", home.path().toUtf8()};
    QWidget form;
    zv::TKvFiltreEdit* name = new zv::TKvFiltreEdit(&form);
    zv::TKvFiltreComboBox* combo = new zv::TKvFiltreComboBox(&form);
    zv::TKvFiltreCalcEdit* amount = new zv::TKvFiltreCalcEdit(&form);
    zv::TKvFiltreEdit* grouped = new zv::TKvFiltreEdit(&form);
    zv::TKvFiltreRadioGroup* radio = new zv::TKvFiltreRadioGroup(&form);

    ListForm()
    {
        // The user's fields are stored under this name as the section, so a second form with the
        // same name reads the same fields back.
        form.setObjectName(QStringLiteral("F_PersonelF"));
        // The size is fixed because the wait panel's position is checked against it.
        form.resize(600, 400);
        name->setF_FieldName(QStringLiteral("PERSONEL.ADI"));
        combo->setF_FieldName(QStringLiteral("PERSONEL.SOYADI"));
        amount->setF_FieldName(QStringLiteral("PERSONEL.MAAS"));
        amount->setF_FilterType(dftBuyuk);
        grouped->setF_FieldName(QStringLiteral("PERSONEL.ADI"));
        // An editor with a filter group stays out of the form's general conditions: it holds "Ali"
        // from the start, yet the first FiltreUygula is expected to add nothing.
        grouped->setF_FiltreGrubu(QStringLiteral("ARAMA"));
        grouped->setText(QStringLiteral("Ali"));
        radio->setItems({QStringLiteral("Aktif"), QStringLiteral("Hepsi")});
        // The conditions run parallel to the items: index 0 filters on PERSONEL.DURUMU=1, while
        // index 1, the default, adds no condition.
        radio->setF_SQLValues({QStringLiteral("PERSONEL.DURUMU=1"), QString()});
        radio->setF_DefaultIndex(1);
        radio->setItemIndex(1);
    }
};

TEST(FilterPanel, CodesJoinIntoOneEntryOfTheListQuery)
{
    ListForm f;
    zv::data::Query list;
    // Each gathered condition begins with " AND ", so the base statement needs a WHERE for them to
    // follow; 1=1 supplies one that filters nothing.
    list.sql() << QStringLiteral("SELECT * FROM PERSONEL WHERE 1=1");
    zv::forms::FiltreUygula(list, f.form);
    EXPECT_EQ(list.sql().size(), 1); // every code empty: nothing added

    f.name->setText(QStringLiteral("ali"));
    f.amount->setValue(100);
    f.radio->setItemIndex(0);
    zv::forms::FiltreUygula(list, f.form);
    // The first call left one entry, so the three conditions must have come in as a single second
    // one.
    ASSERT_EQ(list.sql().size(), 2);
    // The conditions follow the order in which the editors were created, with a line break between
    // them and none after the last. The untouched combo leaves no gap.
    EXPECT_EQ(list.sql()[1],
              QStringLiteral(" AND UPPER(PERSONEL.ADI)=UPPER('ali' )\r\n AND PERSONEL.MAAS>100\r\n"
                             " AND PERSONEL.DURUMU=1"));

    // Emptying: edits empty, combos one blank (no item chosen), radio groups their default.
    f.combo->addItems({QStringLiteral("Evet"), QStringLiteral("Hayır")});
    // A real item is chosen first, so that the checks on the combo below can fail if emptying
    // skips it.
    f.combo->setCurrentIndex(1);
    zv::forms::FiltreKutulariniBosalt(f.form);
    EXPECT_EQ(f.name->text(), QString());
    EXPECT_EQ(f.combo->currentText(), QStringLiteral(" "));
    EXPECT_EQ(f.combo->currentIndex(), -1);
    EXPECT_EQ(f.amount->value(), 0);
    EXPECT_EQ(f.radio->ItemIndex(), 1);
    // Emptying reaches the grouped editor as well, although gathering passes it by.
    EXPECT_EQ(f.grouped->text(), QString());
    // The blank left in the combo must count as no criterion, or an emptied form would still
    // filter the list.
    EXPECT_EQ(zv::forms::FiltreKoduTopla(f.form), QString());

    // FiltreCollateAta takes the collation from the session and passes it to the editors, so the
    // session value has to be set before the call.
    zv::session::oturum().VeritabaniCollate = QStringLiteral("PXW_TURK");
    zv::forms::FiltreCollateAta(f.form);
    EXPECT_EQ(f.name->F_Collate(), QStringLiteral("PXW_TURK"));
    EXPECT_EQ(f.combo->F_Collate(), QStringLiteral("PXW_TURK"));
}

TEST(FilterPanel, ClearingAsksAboutTheSelectedRecordsPage)
{
    ListForm f;
    MessageBoxRecorder boxes;
    auto* page = new QWidget(&f.form);
    page->setObjectName(QStringLiteral("SecimTAB"));
    // The answers are used up in order: the first clearing gets No and must keep the page, the
    // second gets Yes and must remove it.
    boxes.answers = {QMessageBox::No, QMessageBox::Yes};
    zv::forms::FiltreleriTemizle(f.form);
    EXPECT_NE(f.form.findChild<QWidget*>(QStringLiteral("SecimTAB")), nullptr);
    zv::forms::FiltreleriTemizle(f.form);
    // Looked up straight after the call, so the page has to be gone from the form by then, not
    // merely queued for deletion.
    EXPECT_EQ(f.form.findChild<QWidget*>(QStringLiteral("SecimTAB")), nullptr);
    ASSERT_EQ(boxes.boxes.size(), 2);
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Seçili kayıtlar temizlensin mi ?"));
}

TEST(FilterPanel, WaitPanelIsOneAndAlwaysGoesAway)
{
    ListForm f;
    zv::ActionList actions(&f.form);
    auto* visible = new QAction(&f.form);
    actions.addAction(visible);
    zv::forms::BeklemePaneliGoster(f.form, &actions);
    // Showing twice must reuse the panel. The shows are not counted either: the single removal
    // below ends both.
    zv::forms::BeklemePaneliGoster(f.form, &actions);
    const auto panels = f.form.findChildren<zv::forms::TPanelFiltre*>(QStringLiteral("PanelFILTRE"));
    ASSERT_EQ(panels.size(), 1);
    EXPECT_EQ(panels[0]->size(), QSize(300, 74));
    // The panel is centred on the form: (600 - 300) / 2 = 150 and (400 - 74) / 2 = 163.
    EXPECT_EQ(panels[0]->pos(), QPoint(150, 163));
    // The actions handed in are switched off for the length of the wait, and the removal must
    // switch them on again.
    EXPECT_FALSE(visible->isEnabled());
    zv::forms::BeklemePaneliKaldir(f.form, &actions);
    EXPECT_EQ(shownPanels(f.form, true), 0);
    EXPECT_TRUE(f.form.isEnabled());
    EXPECT_TRUE(visible->isEnabled());

    // A form inside the form has a panel of its own, which the outer form's
    // panel neither stands for nor takes away.
    auto* ic = new QWidget(&f.form);
    // The inner panel goes up first, so a search that looked below the form's direct children
    // would find it and take it for the outer form's own.
    zv::forms::BeklemePaneliGoster(*ic, nullptr);
    zv::forms::BeklemePaneliGoster(f.form, &actions);
    EXPECT_EQ(shownPanels(f.form, true), 2);
    zv::forms::BeklemePaneliKaldir(f.form, &actions);
    EXPECT_EQ(shownPanels(f.form, true), 1);
    // The deep count alone could not tell which panel is left; this shows that it is the inner
    // form's.
    EXPECT_EQ(shownPanels(*ic), 1);
    zv::forms::BeklemePaneliKaldir(*ic, nullptr);

    // A database error while the list is filtered still removes the panel.
    zv::test::TestDatabase db;
    // One column is enough: the other editors are empty or on their default, so their columns
    // never reach the statement.
    db.execute(QStringLiteral("CREATE TABLE PERSONEL (ADI VARCHAR(20))"));
    zv::data::Query list(db.transaction());
    // The table has no such column, so the server rejects the statement while the panel is up.
    f.name->setF_FieldName(QStringLiteral("PERSONEL.YOK_BOYLE"));
    f.name->setText(QStringLiteral("O'Neil"));
    EXPECT_THROW(
        zv::forms::ListeyiFiltrele(f.form, &actions, list, {QStringLiteral("SELECT * FROM PERSONEL WHERE 1=1")}),
        zv::fb::Error);
    EXPECT_EQ(shownPanels(f.form, true), 0);
    EXPECT_TRUE(f.form.isEnabled());
    EXPECT_TRUE(visible->isEnabled());
    // With a real column the same text must run. The quote in O'Neil has to be doubled in the SQL,
    // or this call would fail on syntax. The query is the one that has just failed, so its old
    // text must be replaced, not added to.
    f.name->setF_FieldName(QStringLiteral("PERSONEL.ADI"));
    EXPECT_NO_THROW(
        zv::forms::ListeyiFiltrele(f.form, &actions, list, {QStringLiteral("SELECT * FROM PERSONEL WHERE 1=1")}));
    EXPECT_TRUE(list.active());
}

// While the panel is up the form takes no click, key or shortcut (its work
// may run events), the rest of the program does; the panel is painted before
// the work starts, so a filter that takes long shows it from the start.
TEST(FilterPanel, WaitPanelKeepsInputFromTheFormAndPaintsAtOnce)
{
    ListForm f;
    auto* button = new QPushButton(QStringLiteral("Filtrele"), &f.form);
    button->setGeometry(10, 300, 100, 30);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    int shortcuts = 0;
    auto* shortcut = new QShortcut(QKeySequence(QStringLiteral("F5")), &f.form);
    QObject::connect(shortcut, &QShortcut::activated, [&shortcuts] { ++shortcuts; });
    // A window of its own, not a child of the form, to stand for the rest of the program.
    QWidget other;
    auto* otherButton = new QPushButton(QStringLiteral("Kapat"), &other);
    int otherClicks = 0;
    QObject::connect(otherButton, &QPushButton::clicked, [&otherClicks] { ++otherClicks; });
    other.show();
    f.form.show();
    // Qt paints a window once it is exposed, so without this wait the paint count could stay 0 for
    // no fault of the panel.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.form));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    f.name->setFocus();
    QCoreApplication::processEvents();

    // Every wait alike: the panel is kept between the waits, not left behind.
    for (int wait = 1; wait <= 2; ++wait) {
        SCOPED_TRACE(wait);
        // A new counter for each round, made before the panel, so that the second wait cannot pass
        // on paints of the first.
        PaintCounter paints(QStringLiteral("PanelFILTRE"));
        {
            // The panel lives as long as this object: the constructor puts it up and the end of
            // the block takes it away. It needs a name, since an unnamed temporary would end the
            // wait on the same line.
            const zv::forms::BeklemePaneli panelShown(f.form, nullptr);
            auto* panel = f.form.findChild<QWidget*>(QStringLiteral("PanelFILTRE"));
            ASSERT_NE(panel, nullptr);
            EXPECT_TRUE(panel->isVisible());
            // Qt stacks sibling widgets in the order of children(), so the last one lies on top of
            // the editors.
            EXPECT_EQ(f.form.children().last(), panel);
            // No events have been processed since the panel went up, so a paint counted here was
            // made inside the constructor.
            EXPECT_GE(paints.count, 1);

            QTest::mouseClick(button, Qt::LeftButton);
            QTest::keyClicks(f.name, QStringLiteral("Ali"));
            QTest::keyClick(f.name, Qt::Key_F5);
            QTest::mouseClick(otherButton, Qt::LeftButton);
            // Input that was only queued would arrive here, still within the wait, and show up in
            // the counts below.
            QCoreApplication::processEvents();
            // The form gains one click per round, after the wait: 0 are expected during the first
            // wait and 1 during the second. The shortcut counts the same way, while the other
            // window's click gets through during the wait, hence wait itself.
            EXPECT_EQ(clicks, wait - 1);
            EXPECT_EQ(f.name->text(), QString());
            EXPECT_EQ(shortcuts, wait - 1);
            EXPECT_EQ(otherClicks, wait);
        }
        EXPECT_EQ(shownPanels(f.form), 0);
        QTest::mouseClick(button, Qt::LeftButton);
        // Focus is set again so that the keys do not depend on where the wait left it.
        f.name->setFocus();
        QTest::keyClicks(f.name, QStringLiteral("Ali"));
        QTest::keyClick(f.name, Qt::Key_F5);
        EXPECT_EQ(clicks, wait);
        EXPECT_EQ(f.name->text(), QStringLiteral("Ali"));
        EXPECT_EQ(shortcuts, wait);
        // The next round expects an empty editor during its wait.
        f.name->clear();
    }
}

// The personnel list's user filter fields, over a real table.
struct CustomFields : ListForm
{
    // The query takes its transaction from db, so db must stay declared before it; it is then also
    // destroyed after the query.
    zv::test::TestDatabase db;
    zv::data::Query query{db.transaction()};
    QScrollArea* scroll = new QScrollArea(&form);
    zv::TKvLangComboBox* captions = new zv::TKvLangComboBox(&form);

    CustomFields()
    {
        db.execute(QStringLiteral("CREATE TABLE PERSONEL (ADI VARCHAR(20), MAAS DOUBLE PRECISION, "
                                  "GIRIS DATE, YAS INTEGER, NOTU BLOB SUB_TYPE 1)"));
        // Functions that are given the form alone, such as OzelFiltreYukle, put the fields in the
        // area of this name.
        scroll->setObjectName(QStringLiteral("SCRL_OZEL"));
        scroll->resize(300, 300);
        // Pairs of caption and column. NOTU is left out on purpose: the field picker must not
        // offer a column without a caption.
        for (const auto& [caption, code] :
             {std::pair{"Yok", "Yok"}, std::pair{"Adı", "PERSONEL.ADI"}, std::pair{"Maaş", "PERSONEL.MAAS"},
              std::pair{"Giriş", "PERSONEL.GIRIS"}, std::pair{"Yaş", "PERSONEL.YAS"}})
            captions->addEntry(QString::fromUtf8(caption), QString::fromLatin1(code));
        // IKI_KAT is computed and so has no table column behind it, which the picker has to cope
        // with.
        query.sql() << QStringLiteral("SELECT PERSONEL.*, YAS * 2 AS IKI_KAT FROM PERSONEL");
        query.open();
    }
};

TEST(FilterPanel, UserFilterFieldsAreBuiltStoredAndRebuilt)
{
    CustomFields f;
    zv::session::oturum().ServerCollate = QStringLiteral("PXW_TURK");
    // A number field becomes a range: two editors in one box, the first for >= and the second for
    // <=. Their names come from the column, with the dot turned into an underscore and _1 or _2 at
    // the end.
    QWidget* money = zv::forms::OzelFiltreKontrolEkle(QStringLiteral("Maaş"), QStringLiteral("PERSONEL.MAAS"),
                                                      zv::data::FieldType::Float, {}, f.scroll);
    EXPECT_EQ(money->height(), 63);
    auto* low = f.form.findChild<zv::TKvFiltreCalcEdit*>(QStringLiteral("KvFiltre_PERSONEL_MAAS_1"));
    auto* high = f.form.findChild<zv::TKvFiltreCalcEdit*>(QStringLiteral("KvFiltre_PERSONEL_MAAS_2"));
    ASSERT_TRUE(low && high);
    EXPECT_EQ(low->DisplayFormat(), QStringLiteral(",0.00"));
    EXPECT_EQ(low->decimals(), 2);
    EXPECT_EQ(low->F_FilterType(), dftBuyukEsit);
    EXPECT_EQ(high->F_FilterType(), dftKucukEsit);
    // The two editors of a range differ in Tag. In the stored file below, the first appears and
    // the second does not.
    EXPECT_EQ(low->property("Tag").toInt(), 1112);
    EXPECT_EQ(high->property("Tag").toInt(), 0);
    zv::forms::OzelFiltreKontrolEkle(QStringLiteral("Adı"), QStringLiteral("PERSONEL.ADI"), zv::data::FieldType::String,
                                     {}, f.scroll);
    // A text field gets a single editor, so its name has no number. It takes the session's server
    // collation when built and can be customised from the start.
    auto* text = f.form.findChild<zv::TKvFiltreEdit*>(QStringLiteral("KvFiltre_PERSONEL_ADI"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->F_Collate(), QStringLiteral("PXW_TURK"));
    EXPECT_TRUE(text->F_Customized());
    zv::forms::OzelFiltreKontrolEkle(QStringLiteral("Giriş"), QStringLiteral("PERSONEL.GIRIS"),
                                     zv::data::FieldType::Date, {}, f.scroll);
    // Counts boxes, not editors: three fields give three, though the money field alone has two
    // editors.
    EXPECT_EQ(zv::forms::ozelFiltreGruplari(*f.scroll).size(), 3);

    // The user's fields filter the list like the others.
    low->setValue(1000.5);
    text->setText(QStringLiteral("O'Neil"));
    // The number must be written with a decimal point, whatever the display format of the editor.
    EXPECT_TRUE(zv::forms::FiltreKoduTopla(f.form).contains(QStringLiteral(" AND PERSONEL.MAAS>=1000.5")));
    zv::data::Query filtered(f.db.transaction());
    EXPECT_NO_THROW(
        zv::forms::ListeyiFiltrele(f.form, nullptr, filtered, {QStringLiteral("SELECT * FROM PERSONEL WHERE 1=1")}));

    zv::forms::OzelFiltreKaydet(f.form);
    const zv::ini::IniFile file(zv::forms::filtreAlanDosyasi());
    // One key per field in the order of adding, named after its editor; a range is stored by its
    // first editor.
    EXPECT_EQ(file.keys(QStringLiteral("F_PersonelF")),
              (QStringList{"KvFiltre_PERSONEL_MAAS_1", "KvFiltre_PERSONEL_ADI", "KvFiltre_PERSONEL_GIRIS_1"}));
    EXPECT_EQ(file.readString(QStringLiteral("F_PersonelF"), QStringLiteral("KvFiltre_PERSONEL_ADI")),
              QStringLiteral("PERSONEL.ADI"));

    // Reopened: each field once; a column the table lost is skipped.
    zv::ini::IniFile edited(zv::forms::filtreAlanDosyasi());
    // Neither the table nor the captions know this column, as if it had been dropped after the
    // user added the field.
    edited.writeString(QStringLiteral("F_PersonelF"), QStringLiteral("KvFiltre_PERSONEL_CIKIS_1"),
                       QStringLiteral("PERSONEL.CIKIS"));
    // OzelFiltreYukle is given no file object and reads from disk, so the change must be saved
    // first.
    edited.save();
    QWidget reopened;
    reopened.setObjectName(QStringLiteral("F_PersonelF"));
    auto* scroll = new QScrollArea(&reopened);
    scroll->setObjectName(QStringLiteral("SCRL_OZEL"));
    // The file holds editor names and columns but no captions; the titles come from the caption
    // list, looked up by column.
    zv::forms::OzelFiltreYukle(reopened, *f.captions, {}, f.query);
    QStringList titles;
    for (QWidget* box : zv::forms::ozelFiltreGruplari(*scroll))
        titles.append(static_cast<QGroupBox*>(box)->title());
    EXPECT_EQ(titles, (QStringList{"Maaş", "Adı", "Giriş"}));
    // Two editors are one range, so the money field was rebuilt once.
    EXPECT_EQ(reopened.findChildren<zv::TKvFiltreCalcEdit*>().size(), 2);
}

TEST(FilterCriterionDialog, ComparisonsSeparatorsAndText)
{
    EXPECT_EQ(zv::forms::FiltreTipiBul(ftNotLike2), QStringLiteral("NOT LIKE %%"));
    EXPECT_EQ(zv::forms::FiltreTipiCevir(QStringLiteral("IS NOT NULL")), int(ftIsNotNull));
    // Plain LIKE is not among the known comparisons, and an unknown text gives 0.
    EXPECT_EQ(zv::forms::FiltreTipiCevir(QStringLiteral("LIKE")), 0);

    ListForm f;
    zv::forms::TK_FiltreCutomizeF dialog;
    auto* comparisons = dialog.findChild<QComboBox*>(QStringLiteral("ComboKarsilastirma"));
    auto* separators = dialog.findChild<QComboBox*>(QStringLiteral("ComboAyirac"));
    auto* memo = dialog.findChild<QPlainTextEdit*>(QStringLiteral("MemoKriter"));
    // The field type decides which comparisons are offered: 8 for a number, without the LIKE
    // forms, and 12 for text.
    f.name->setF_FieldType(ftInteger);
    dialog.ComponentAktar(f.name);
    EXPECT_EQ(comparisons->count(), 8);
    EXPECT_EQ(comparisons->findText(QStringLiteral("LIKE %")), -1);
    EXPECT_EQ(separators->count(), 5);

    f.name->setF_FieldType(FtString);
    f.name->setF_FilterType(ftLike2);
    f.name->setText(QStringLiteral("ali"));
    dialog.ComponentAktar(f.name);
    // The dialog is used a second time, so the list must be refilled; adding to it would give 8 +
    // 12 = 20.
    EXPECT_EQ(comparisons->count(), 12);
    EXPECT_EQ(comparisons->currentText(), QStringLiteral("LIKE %%"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("ali"));
    comparisons->setCurrentText(QStringLiteral("IS NULL"));
    // Accepting writes the choice back to the editor. IS NULL takes no value, so "ali" drops out
    // of the condition.
    dialog.tamam();
    EXPECT_EQ(f.name->GetFilterCode({}, {}), QStringLiteral(" AND PERSONEL.ADI IS NULL"));

    f.combo->setF_FilterType(ftEsit);
    zv::forms::TK_FiltreCutomizeF second;
    second.ComponentAktar(f.combo);
    // The separator splits the text into values: "A-B" becomes A and B, each compared on its own
    // and joined by OR. The brackets keep that OR from loosening the other conditions of the
    // WHERE.
    second.findChild<QComboBox*>(QStringLiteral("ComboAyirac"))->setCurrentText(QStringLiteral("-"));
    second.findChild<QPlainTextEdit*>(QStringLiteral("MemoKriter"))->setPlainText(QStringLiteral("A-B"));
    second.tamam();
    EXPECT_EQ(f.combo->GetFilterCode({}, {}),
              QStringLiteral(" AND (UPPER(PERSONEL.SOYADI)=UPPER('A' ) OR UPPER(PERSONEL.SOYADI)=UPPER('B' ))"));
}

TEST(FilterCriterionDialog, OpensOnlyForACustomisableFocusedEditor)
{
    ListForm f;
    f.form.show();
    // The dialog opens for the focused editor, and a widget has focus only in the active window.
    QApplication::setActiveWindow(&f.form);
    f.name->setFocus();
    QCoreApplication::processEvents();
    int opened = 0;
    // Must be called before the dialog opens: the call that opens it blocks, and the queued shot
    // then runs in the dialog's own event loop. If no dialog opens, the shot waits for a later
    // loop and does nothing unless a dialog is up by then.
    const auto answer = [&] {
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<zv::forms::TK_FiltreCutomizeF*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            ++opened;
            EXPECT_EQ(dialog->editor(), f.name);
            dialog->findChild<QPlainTextEdit*>(QStringLiteral("MemoKriter"))->setPlainText(QStringLiteral("veli"));
            // Ends the dialog's event loop, which lets the blocked call in the test return.
            dialog->findChild<QPushButton*>(QStringLiteral("BtnTamam"))->click();
        });
    };
    answer();
    zv::forms::FiltreKriteriDuzenle(f.name); // not customisable
    f.name->setF_Customized(true);
    answer();
    zv::forms::FiltreKriteriDuzenle(f.name);
    // Two calls but one dialog: the first must not open, since the editor was not yet
    // customisable.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(f.name->text(), QStringLiteral("veli"));
    // The global pointer must be empty again once the dialog has closed.
    EXPECT_TRUE(zv::forms::K_FiltreCutomizeF.isNull());
    // This editor has no focus, so the call must return at once; no answer is prepared for a
    // dialog here.
    zv::forms::FiltreKriteriDuzenle(f.amount);
}

TEST(FilterFieldPicker, ListsAddsAndRemovesUserFields)
{
    CustomFields f;
    MessageBoxRecorder boxes;
    zv::session::oturum().MesajTipi = 1;
    // Added before the picker lists the columns, so that YAS counts as already in use.
    zv::forms::OzelFiltreKontrolEkle(QStringLiteral("Yaş"), QStringLiteral("PERSONEL.YAS"),
                                     zv::data::FieldType::Integer, {}, f.scroll);
    zv::forms::TK_FiltreOzelKriterF picker;
    picker.AlanlariListele(f.query, f.scroll, {}, &f.form, f.captions);
    QStringList shown;
    for (picker.table().first(); !picker.table().eof(); picker.table().next())
        shown.append(picker.table().fieldByName(QStringLiteral("F_GORUNTU")).asString());
    // Sorted by caption; YAS has a field already, NOTU is not listed, IKI_KAT is an expression.
    EXPECT_EQ(shown, (QStringList{"Adı", "Giriş", "Maaş"}));
    // The loop above ran to the end of the table, and eylem acts on the current row, so the cursor
    // has to be placed again.
    picker.table().first();
    picker.table().next(); // Giriş
    picker.eylem();
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_NE(f.form.findChild<zv::TKvFiltreDateEdit*>(QStringLiteral("KvFiltre_PERSONEL_GIRIS_1")), nullptr);

    // Without a caption source every column is offered by its origin.
    zv::forms::TK_FiltreOzelKriterF open;
    open.AlanlariListele(f.query, f.scroll, {}, &f.form, nullptr);
    // The query has six columns; YAS and GIRIS have fields by now, which leaves four.
    EXPECT_EQ(open.table().recordCount(), 4); // ADI MAAS NOTU and the expression without origin

    // Remove mode: two boxes of one caption, the first goes.
    zv::forms::OzelFiltreKontrolEkle(QStringLiteral("Yaş"), QStringLiteral("PERSONEL.YAS"),
                                     zv::data::FieldType::Integer, {}, f.scroll);
    zv::forms::TK_FiltreOzelKriterF remover;
    // Listing the boxes instead of the columns turns the dialog to removing: the button reads
    // "Sil" and eylem deletes the box of the current row.
    remover.GruplariListele(f.scroll);
    EXPECT_EQ(remover.findChild<QPushButton*>(QStringLiteral("BtnEkle"))->text(), QStringLiteral("Sil"));
    ASSERT_TRUE(remover.table().locate(QStringLiteral("F_GORUNTU"), QStringLiteral("Yaş")));
    const QList<QWidget*> before = zv::forms::ozelFiltreGruplari(*f.scroll);
    remover.eylem();
    const QList<QWidget*> after = zv::forms::ozelFiltreGruplari(*f.scroll);
    ASSERT_EQ(after.size(), before.size() - 1);
    // before[0] may point to a deleted box by now, so it is compared as an address and never used.
    EXPECT_FALSE(after.contains(before[0]));
    EXPECT_TRUE(after.contains(before[2]));

    QScrollArea empty;
    zv::forms::TK_FiltreOzelKriterF none;
    none.GruplariListele(&empty);
    // With no row to act on, eylem shows a message and leaves the dialog unaccepted. As the
    // recorder has run since the start, the count of one also shows that the earlier steps gave no
    // message.
    none.eylem();
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Öncelikle alanı seçmelisiniz."));
    EXPECT_NE(none.result(), QDialog::Accepted);
    // The session outlives the test, so the value set at the top must not stay for the tests that
    // follow.
    zv::session::oturum().MesajTipi = 2;
}

} // namespace
