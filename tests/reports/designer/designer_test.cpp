/*
 * Drives the report designer form from a test program, with no person at the screen, and checks
 * the design it leaves in memory, in the saved file and on the printed page. Apart from the
 * field-table sort and the service test, each test gets its form from the fixture's open(), places
 * copies of palette templates on the stage, selects them and works the inspector or a command.
 * Dialogs are answered through hooks: FileDialog returns the fixture's nextFile, RunDialog gets
 * the dialog and returns its result, and a message recorder answers questions. These answers must
 * be in place before the command that asks. Dialogs that run their own event loop are closed by a
 * timer queued before the call.
 */
#include "reports/designer/aligntools.h"
#include "reports/designer/dizaynanaf.h"
#include "reports/designer/dsnstage.h"
#include "reports/designer/faturaayarf.h"
#include "reports/designer/geometry.h"
#include "reports/designer/databaseeditorf.h"
#include "reports/designer/fieldtables.h"
#include "reports/designer/inspector.h"
#include "reports/designer/k_etiketf.h"
#include "reports/designer/opendesigner.h"
#include "reports/designer/parametreeditorf.h"
#include "reports/designer/printoptf.h"
#include "reports/designer/stringlisteditorf.h"
#include "reports/design/krdfile.h"
#include "reports/engine/pageengine.h"
#include "reports/engine/pages.h"
#include "reports/forms/dizaynpreviewf.h"
#include "reports/model/barcodes.h"
#include "reports/model/kvcontrols.h"
#include "reports/model/printfonts.h"
#include "reports/model/zreport.h"
#include "reports/service/kvrapor.h"

#include "platform/data/memtable.h"
#include "platform/widgets/messagebox.h"

#include "tests/reports/engine/pdftext.h"
#include "tests/support/messageboxes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <QSpinBox>
#include <QTabBar>
#include <QToolButton>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace zv::reports::designer {
namespace {

using Messages = zv::test::MessageBoxRecorder;

// A band that publishes the sub-detail switch.
class AltDetayliBand : public TQRBand
{
    Q_OBJECT
    Q_PROPERTY(bool HasController MEMBER m_hasController)
public:
    using TQRBand::TQRBand;
    // The inspector writes through the HasController property, and MEMBER binds that property
    // straight to this field, so a test can read the result here without a getter.
    bool m_hasController = false;
};

// Holds what a designer needs around it: a temporary folder, a one-row data table, and a report
// service that hands the table out. Designers are locals of the tests, so they are destroyed
// before these members, which they point to through ReportService and the FileDialog lambda.
class DesignerTest : public ::testing::Test
{
protected:
    // Builds the data before any designer exists. The table must be open before append(), and
    // post() ends the new record. The name holds Turkish letters on purpose: a preview that lost
    // the encoding on its way to the PDF would fail the text search.
    void SetUp() override
    {
        // A failed ASSERT here is fatal for the fixture, so the test body does not run with a
        // folder that does not exist.
        ASSERT_TRUE(dir.isValid());
        genel.addField("KISAADI", data::FieldType::String, 40);
        genel.open();
        genel.append();
        genel.fieldByName("KISAADI").setValue(QString::fromUtf8("Çağlar Tahsilat"));
        genel.post();
        // Answers the report's question for a data set by name. Only GENEL is known; for another
        // name ds stays as the caller passed it. The table stays the fixture's own, the service
        // just gets its address.
        service.OnGetDataSet = [this](TKvRapor&, const QString& name, data::DataSet*& ds) {
            if (name == "GENEL")
                ds = &genel;
        };
    }

    // Makes a designer in the state the program would show it. File, service and file dialog are
    // set before FormShow(), which loads or creates the design from them. Without a file name the
    // result is a new page design with one report; "bosdm.krd" gives an empty text design instead.
    // The caller owns the form.
    std::unique_ptr<TDizaynAnaF> open(const QString& file = {})
    {
        auto d = std::make_unique<TDizaynAnaF>();
        d->DesignFile = file;
        d->ReportService = &service;
        // The lambda reads nextFile when the dialog is asked for, not now, so a test may set or
        // change it after open(). An empty name stands for a cancelled dialog.
        d->FileDialog = [this](bool) { return nextFile; };
        d->FormShow();
        return d;
    }

    // Finds a palette template by its object name. The result is the template itself, owned by the
    // panel: tests pass it to placeCopy(), which puts a copy on the page, and do not change it. An
    // unknown name gives null, and the callers that dereference the result at once need the name
    // to be right.
    ReportComponent* tmpl(TDizaynAnaF& d, const char* name)
    {
        return d.templatePanel()->findChild<ReportComponent*>(name);
    }

    // Works only while a page design is current: in a text design there is no CurrentQuickRep to
    // ask. The answer is null once the detail band has been deleted, and the delete test relies on
    // that.
    TQRBand* detail(TDizaynAnaF& d) { return d.CurrentQuickRep->bandOf(TQRBand::rbDetail); }

    // Makes the row with the label current and answers it.
    const InspectorRow* row(TDizaynAnaF& d, const QString& label)
    {
        // Starts from the first row, so that the search does not depend on the row an earlier step
        // left current. If the label is missing, this row stays selected and the answer is null.
        d.inspector()->SelectRow(1);
        for (int i = 0; i < d.inspector()->RowCount(); ++i)
            if (d.inspector()->rows()[i].label == label) {
                // SelectRow() counts from 1 while rows() counts from 0: the label at index 4 is
                // row 5. Selecting the row also opens its editor, which is why tests call row()
                // before they touch Edit, CEdit or a combo box.
                d.inspector()->SelectRow(i + 1);
                return d.inspector()->currentRowData();
            }
        return nullptr;
    }

    // Lists the row labels of the present selection. It leaves the current row alone, so it suits
    // tests that only ask whether a row is offered.
    QStringList labels(TDizaynAnaF& d)
    {
        QStringList out;
        for (const InspectorRow& r : d.inspector()->rows())
            out << r.label;
        return out;
    }

    QTemporaryDir dir;
    data::MemTable genel;
    TKvRapor service;
    QString nextFile;
};

// Follows one design through its whole life: placed, edited, saved, read back by a second designer
// and previewed with data.
TEST_F(DesignerTest, NewDesignIsSavedReopenedAndPreviewed)
{
    Messages messages;
    auto d = open();
    ASSERT_TRUE(d->CurrentQuickRep);
    EXPECT_EQ(d->CurrentQuickRep->objectName(), "Report1");
    EXPECT_FALSE(d->Modified);

    // Copies get the template's class name and the first free number. The new page already has a
    // detail band, so the added band is number 2, while the field, barcode and label are the first
    // of their kind.
    auto* title = d->stage()->placeCopy(*tmpl(*d, "Dpst_TQRBand"), d->CurrentQuickRep, {0, 0});
    auto* field = d->stage()->placeCopy(*tmpl(*d, "Dpst_TQRDbText"), detail(*d), {8, 8});
    auto* barcode = d->stage()->placeCopy(*tmpl(*d, "Dpst_StBarCode"), detail(*d), {300, 0});
    auto* label = d->stage()->placeCopy(*tmpl(*d, "Dpst_TQRLabel"), title, {16, 8});
    EXPECT_EQ(title->objectName(), "QRBand2");
    EXPECT_EQ(field->objectName(), "QRDBText1");
    EXPECT_EQ(barcode->objectName(), "StBarCode1");
    EXPECT_EQ(label->objectName(), "QRLabel1");
    EXPECT_TRUE(d->Modified);
    field->m_hint = "DATASET=GENEL\r\nDATAFIELD=KISAADI";
    setIntProp(field, "Width", 300);
    setIntProp(label, "Width", 300);
    detail(*d)->m_height = 90;

    // The caption through the inspector.
    d->stage()->selectOnly(label);
    ASSERT_TRUE(row(*d, "Metin"));
    // Putting text in the editor is only half of an edit; PropEditorChange() carries it to the
    // selected controls. The tests call it themselves after filling a text or number editor.
    d->inspector()->Edit->setText("RAPOR BASLIGI");
    d->inspector()->PropEditorChange(d->inspector()->Edit);
    EXPECT_EQ(qobject_cast<TQRLabel*>(label)->m_caption, "RAPOR BASLIGI");

    // Preview wants a saved, unchanged design.
    d->Onizleme();
    EXPECT_EQ(messages.texts().value(0), "Oncelikle raporu kaydetmelisiniz.");
    // The name has no extension: Kaydet() adds .krd, and the designer keeps the full name for the
    // next save.
    nextFile = dir.filePath("yeni");
    ASSERT_TRUE(d->Kaydet());
    EXPECT_EQ(d->DesignFile, dir.filePath("yeni.krd"));
    EXPECT_FALSE(d->Modified);
    // The first form goes before the second opens, so that what is checked next can have come only
    // from the file.
    d.reset();

    auto again = open(dir.filePath("yeni.krd"));
    ASSERT_TRUE(again->CurrentQuickRep);
    auto* reField = again->findChild<TQRDBText*>("QRDBText1");
    ASSERT_TRUE(reField);
    EXPECT_EQ(reField->m_hint, "DATASET=GENEL\r\nDATAFIELD=KISAADI");
    ASSERT_TRUE(again->findChild<TStBarCode*>("StBarCode1"));
    EXPECT_EQ(again->findChild<TStBarCode*>("StBarCode1")->m_code, "123456789012");
    EXPECT_EQ(again->findChild<TQRLabel*>("QRLabel1")->m_caption, "RAPOR BASLIGI");
    EXPECT_EQ(again->QuickRepCount(), 1);

    const QString pdf = dir.filePath("onizleme.pdf");
    bool shown = false;
    // Onizleme() does not return until its window closes, so the timer has to be queued first and
    // fires inside that window's event loop. It saves the prepared pages as a PDF, then rejects
    // the dialog to let the call return. If no preview was visible, shown stays false and the test
    // stops before it reads the PDF.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* preview = qobject_cast<TDizaynPreviewF*>(w); preview && preview->isVisible()) {
                shown = savePdf(preview->preparedPages(), pdf);
                preview->reject();
            }
    });
    again->Onizleme();
    ASSERT_TRUE(shown);
    const QString text = zv::test::pdfText(pdf);
    EXPECT_TRUE(text.contains(QString::fromUtf8("Çağlar Tahsilat"))) << text.toStdString();
    EXPECT_TRUE(text.contains("RAPOR BASLIGI")) << text.toStdString();
}

// A failed load must change nothing: neither the design on the stage, nor the file name the next
// save will use.
TEST_F(DesignerTest, UnreadableFileLeavesTheDesignAndItsName)
{
    Messages messages;
    auto d = open();
    d->stage()->placeCopy(*tmpl(*d, "Dpst_TQRLabel"), detail(*d), {0, 0});
    nextFile = dir.filePath("iyi.krd");
    ASSERT_TRUE(d->Kaydet());
    QFile bad(dir.filePath("bozuk.krd"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The escape \x07 ends at the g, which is no hex digit, so the file holds TPF0, one byte of
    // value 7 and the word garbage, 12 bytes in all.
    bad.write("TPF0\x07garbage");
    bad.close();
    nextFile = bad.fileName();
    EXPECT_THROW(d->DosyaAc(), DesignError);
    EXPECT_EQ(d->DesignFile, dir.filePath("iyi.krd"));
    EXPECT_TRUE(d->findChild<TQRLabel*>("QRLabel1"));
    ASSERT_TRUE(d->CurrentQuickRep);
    // nextFile still names the broken file at this point. If the failed load had lost the design's
    // name, Kaydet() would ask for one, get bozuk.krd and write over it. That is why the bytes of
    // that file are compared next: unchanged, they show that the save went to iyi.krd without
    // asking.
    ASSERT_TRUE(d->Kaydet());
    QFile written(bad.fileName());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("TPF0\x07garbage"));
}

// Runs each command on a fresh designer, so that the flag set by one cannot hide another that
// forgets to set it. The recorder answers Yes because deleting a page asks first.
TEST_F(DesignerTest, EveryChangeMarksTheDesign)
{
    Messages messages(QMessageBox::Yes);
    const QList<QPair<const char*, std::function<void(TDizaynAnaF&)>>> changes{
        {"page added", [](TDizaynAnaF& d) { d.YeniSayfa(); }},
        {"page deleted",
         [](TDizaynAnaF& d) {
             d.YeniSayfa();
             // Adding the page has set the flag already; it is cleared so that only the deletion
             // can set it again. The second tab is then made current, because SayfaSil() works on
             // the current page and does not delete the first one.
             d.Modified = false;
             d.showTab(1);
             d.findChild<QTabBar*>("TabControl1")->setCurrentIndex(1);
             d.SayfaSil();
         }},
        {"aligned", [](TDizaynAnaF& d) { d.Hizala(Align::Left); }},
        {"moved by key",
         [](TDizaynAnaF& d) {
             QKeyEvent key(QEvent::KeyPress, Qt::Key_Right, Qt::ControlModifier);
             EXPECT_TRUE(d.StageKey(&key));
         }},
        {"brought to front", [](TDizaynAnaF& d) { d.OneGetir(); }},
        {"sent to back", [](TDizaynAnaF& d) { d.ArkayaGonder(); }},
        {"numbered", [](TDizaynAnaF& d) { d.OtomatikKarakterNo(); }},
    };
    for (const auto& [name, change] : changes) {
        auto d = open();
        // Two controls with different left edges, 40 and 0, because aligning needs at least two
        // and has to move something: b goes from 0 to 40. Both are placed before the flag is
        // cleared, since placing sets it too.
        auto* a = d->stage()->placeCopy(*tmpl(*d, "Dpst_TQRDbText"), detail(*d), {40, 0});
        auto* b = d->stage()->placeCopy(*tmpl(*d, "Dpst_TQRDbText"), detail(*d), {0, 16});
        d->stage()->selectOnly(a);
        d->stage()->addToSelection(b);
        d->Modified = false;
        change(*d);
        EXPECT_TRUE(d->Modified) << name;
    }
}

// Checks the arithmetic of the align tools directly on controls. They answer false when there are
// too few controls to work on, which lets the form know that nothing changed.
TEST_F(DesignerTest, AlignmentAndSpacing)
{
    auto d = open();
    const auto place = [&](int left, int top, int width) {
        auto* c = d->stage()->placeCopy(*tmpl(*d, "Dpst_TQRLabel"), detail(*d), {left, top});
        setIntProp(c, "Width", width);
        return static_cast<QObject*>(c);
    };
    // Left edges line up on the first selected, whatever its place.
    QObject* a = place(40, 0, 50);
    QObject* b = place(10, 20, 30);
    QObject* c = place(90, 40, 20);
    EXPECT_FALSE(alignControls({a}, Align::Left));
    // The order of the list decides here, not the place on the page: b comes first, so 10 becomes
    // the common left edge, although a was placed before it.
    EXPECT_TRUE(alignControls({b, a, c}, Align::Left));
    EXPECT_EQ(QList<int>({leftOf(a), leftOf(b), leftOf(c)}), QList<int>({10, 10, 10}));
    // Now a leads. Its right edge is 10 + 50 = 60, so b, 30 wide, goes to 30 and c, 20 wide, goes
    // to 40. Widths stay as they are.
    EXPECT_TRUE(alignControls({a, b, c}, Align::Right));
    EXPECT_EQ(QList<int>({leftOf(a), leftOf(b), leftOf(c)}), QList<int>({10, 30, 40}));

    // Equal spacing: 10, 20, 50 -> the middle one to 30; two do nothing.
    setIntProp(a, "Left", 10);
    setIntProp(b, "Left", 20);
    setIntProp(c, "Left", 50);
    EXPECT_FALSE(alignControls({a, c}, Align::SpaceH));
    // Here the list order does not matter: the controls are taken by position and the outer two
    // stay. Left edges are spaced evenly, not the gaps between controls: half way from 10 to 50 is
    // 30. Even gaps between these widths of 50, 30 and 20 would have put b at 40.
    EXPECT_TRUE(alignControls({c, a, b}, Align::SpaceH));
    EXPECT_EQ(leftOf(b), 30);

    // Centred in a band 718 pixels wide.
    ASSERT_EQ(stageRect(detail(*d)).width(), 718);
    QObject* wide = place(0, 60, 100);
    // A single control is enough for centring, since it is measured against its parent: (718 -
    // 100) / 2 = 309.
    alignControls({wide}, Align::CentreInParentH);
    EXPECT_EQ(leftOf(wide), 309);

    // Character numbers follow the selection order.
    QList<QObject*> texts;
    // prepend() turns the list round, so the last control placed is the first in it. Numbers that
    // followed creation order instead of the list would come out as 4, 3, 2, 1 and fail. One
    // control alone is refused.
    for (int i = 0; i < 4; ++i)
        texts.prepend(d->stage()->placeCopy(*tmpl(*d, "Dpst_TQRDbText"), detail(*d), {0, 0}));
    EXPECT_FALSE(numberCharacters({texts.first()}));
    EXPECT_TRUE(numberCharacters(texts));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(intProp(texts[i], "Tag"), i + 1);
}

// StageKey() answers whether it used the key. Arrows with Ctrl move, with Shift alone they size,
// and an arrow without a modifier is left to whoever else wants it.
TEST_F(DesignerTest, KeyboardMovesSizesAndClimbs)
{
    auto d = open();
    auto* label = d->stage()->placeCopy(*tmpl(*d, "Dpst_TQRLabel"), detail(*d), {16, 8});
    d->stage()->selectOnly(label);
    const auto key = [&](Qt::Key k, Qt::KeyboardModifiers m) {
        QKeyEvent e(QEvent::KeyPress, k, m);
        return d->StageKey(&e);
    };
    // Ctrl and Shift together take a step of five pixels, 16 to 21. Shift must not be read as
    // sizing here, although on the next line it is.
    EXPECT_TRUE(key(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_EQ(leftOf(label), 21);
    EXPECT_TRUE(key(Qt::Key_Right, Qt::ShiftModifier));
    EXPECT_EQ(widthOf(label), 82);
    EXPECT_FALSE(key(Qt::Key_Right, Qt::NoModifier));
    // Escape selects the parent: from the label to its band, then from the band to the page.
    EXPECT_TRUE(key(Qt::Key_Escape, Qt::NoModifier));
    EXPECT_EQ(d->stage()->firstSelected(), detail(*d));
    EXPECT_TRUE(key(Qt::Key_Escape, Qt::NoModifier));
    EXPECT_EQ(d->stage()->firstSelected(), d->CurrentQuickRep);
}

// Object names are unique in a design and the file refers to controls by them, so each paste, with
// the children it brings, has to find names that nobody holds.
TEST_F(DesignerTest, PastedControlsTakeFreeNames)
{
    auto d = open();
    auto* title = d->stage()->placeCopy(*tmpl(*d, "Dpst_TQRBand"), d->CurrentQuickRep, {0, 0});
    auto* label = d->stage()->placeCopy(*tmpl(*d, "Dpst_TQRLabel"), title, {0, 0});
    d->stage()->selectOnly(label);
    d->stage()->copySelection();
    // paste() puts the copies into what is selected, so the target is chosen between copying and
    // pasting.
    d->stage()->selectOnly(detail(*d));
    QList<ReportComponent*> pasted = d->stage()->paste();
    ASSERT_EQ(pasted.size(), 1);
    EXPECT_EQ(pasted[0]->objectName(), "QRLabel2");
    EXPECT_EQ(pasted[0]->parent(), detail(*d));
    // The pasted control became the selection; a label holds nothing.
    EXPECT_EQ(d->stage()->firstSelected(), pasted[0]);
    // With a label selected there is no place for the copy, and the answer is an empty list rather
    // than a paste into the label's band. The clipboard keeps its content: the next paste, into
    // the band, works.
    EXPECT_TRUE(d->stage()->paste().isEmpty());
    d->stage()->selectOnly(detail(*d));
    ASSERT_EQ(d->stage()->paste().size(), 1);
    EXPECT_TRUE(d->findChild<TQRLabel*>("QRLabel3"));

    // A band with its label: both get names of their own.
    d->stage()->selectOnly(title);
    // By now QRLabel1 to QRLabel3 and two bands exist. The copied band therefore becomes QRBand3
    // and the label inside it QRLabel4; a paste that renamed only the outer control would leave
    // two controls called QRLabel1.
    d->stage()->copySelection();
    d->stage()->selectOnly(d->CurrentQuickRep);
    pasted = d->stage()->paste();
    ASSERT_EQ(pasted.size(), 1);
    EXPECT_EQ(pasted[0]->objectName(), "QRBand3");
    ASSERT_EQ(pasted[0]->components().size(), 1);
    EXPECT_EQ(pasted[0]->components()[0]->objectName(), "QRLabel4");

    // Cut removes the original; the copy comes back under a free name.
    d->stage()->selectOnly(label);
    // After the cut, the pointer label must not be used again; the test looks the control up by
    // name. The name QRLabel1 has become free, and since the lowest free number is taken, the
    // pasted label gets it back although QRLabel4 exists.
    d->stage()->cutSelection();
    EXPECT_FALSE(d->findChild<TQRLabel*>("QRLabel1"));
    d->stage()->selectOnly(title);
    pasted = d->stage()->paste();
    ASSERT_EQ(pasted.size(), 1);
    EXPECT_EQ(pasted[0]->objectName(), "QRLabel1");
}

// The current page cannot be deleted from the stage, while a band can, and takes its controls with
// it.
TEST_F(DesignerTest, DeleteRuleProtectsTheCurrentPage)
{
    auto d = open();
    d->stage()->selectOnly(d->CurrentQuickRep);
    d->stage()->deleteSelection();
    EXPECT_TRUE(d->CurrentQuickRep);
    EXPECT_TRUE(d->findChild<TQuickRep*>("Report1"));

    const QString label = d->stage()->placeCopy(*tmpl(*d, "Dpst_TQRLabel"), detail(*d), {0, 0})->objectName();
    d->Modified = false;
    d->stage()->selectOnly(detail(*d));
    QTest::keyRelease(d->stage(), Qt::Key_Delete);
    // The key does not delete at once: the stage posts a message to the form, and the controls go
    // when that is handled. No event loop runs here, so the posted event is delivered by hand;
    // without this line the band would still be there.
    QCoreApplication::sendPostedEvents(d.get(), WM_DELETEMESSAGE);
    EXPECT_FALSE(d->findChild<TQRLabel*>(label));
    EXPECT_FALSE(d->CurrentQuickRep->bandOf(TQRBand::rbDetail));
    EXPECT_TRUE(d->Modified);
    // With the band gone the selection falls back to the page, so it does not point to a deleted
    // control. The combo box, which lists the controls by name, is left with one entry, the page.
    EXPECT_EQ(d->stage()->firstSelected(), d->CurrentQuickRep);
    EXPECT_EQ(d.get()->findChild<QComboBox*>("ComboBox1")->count(), 1);
}

// Sends real mouse events to the stage, which is made large enough first for both labels and the
// pointer positions to lie on it.
TEST_F(DesignerTest, MouseMovesSnappedAndRubberBandSelects)
{
    auto d = open();
    auto* a = d->stage()->placeCopy(*tmpl(*d, "Dpst_TQRLabel"), detail(*d), {16, 8});
    auto* b = d->stage()->placeCopy(*tmpl(*d, "Dpst_TQRLabel"), detail(*d), {200, 8});
    d->stage()->resize(900, 1200);
    d->Modified = false;
    const QPoint at = stageRect(a).topLeft() + QPoint(4, 4);
    QTest::mousePress(d->stage(), Qt::LeftButton, {}, at);
    // The move is built by hand to carry the held button: a move changes no button, hence NoButton
    // as its cause, but LeftButton is down, and this is what makes it a drag.
    QMouseEvent move(QEvent::MouseMove, at + QPoint(19, 3), d->stage()->mapToGlobal(at + QPoint(19, 3)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(d->stage(), &move);
    QTest::mouseRelease(d->stage(), Qt::LeftButton, {}, at + QPoint(19, 3));
    // With the grid on, the 19 pixels to the right count as 16 and the 3 pixels down as none: the
    // left edge goes from 16 to 32 and the top stays at 8.
    EXPECT_EQ(leftOf(a), 32);
    EXPECT_EQ(topOf(a), 8);
    EXPECT_TRUE(d->Modified);

    // Single pixels without the grid.
    d.get()->findChild<QToolButton*>("ToolButton19")->setChecked(false);
    EXPECT_EQ(d->stage()->gridStep(), 1);

    // A rubber band over the band's free area catches both labels.
    const QRect band = stageRect(detail(*d));
    // The press has to hit the band itself, below the labels that start at 8, or it would pick up
    // a label instead. The drag then runs up and to the right, from 30 down to 2, so the rectangle
    // arrives with its corners in the unusual order and must be put right before the labels are
    // compared with it.
    const QPoint from = band.topLeft() + QPoint(2, 30);
    QTest::mousePress(d->stage(), Qt::LeftButton, {}, from);
    QMouseEvent drag(QEvent::MouseMove, QPoint(band.left() + 400, band.top() + 2),
                     d->stage()->mapToGlobal(QPoint(band.left() + 400, band.top() + 2)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(d->stage(), &drag);
    QTest::mouseRelease(d->stage(), Qt::LeftButton, {}, QPoint(band.left() + 400, band.top() + 2));
    EXPECT_EQ(d->stage()->selection(), QList<ReportComponent*>({a, b}));
    EXPECT_TRUE(d.get()->findChild<QLabel*>("LabelSecili")->text().startsWith("2 adet nesne secili"));
}

// With several controls selected the inspector offers only rows they have in common, and no name
// row, since two controls cannot share a name.
TEST_F(DesignerTest, InspectorShowsCommonRowsAndRenames)
{
    Messages messages;
    auto d = open();
    auto* label = d->stage()->placeCopy(*tmpl(*d, "Dpst_TQRLabel"), detail(*d), {0, 0});
    auto* text = d->stage()->placeCopy(*tmpl(*d, "Dpst_TQRDbText"), detail(*d), {0, 20});
    auto* expr = d->stage()->placeCopy(*tmpl(*d, "Dpst_TQRExpr"), detail(*d), {0, 40});
    d->stage()->selectOnly(label);
    EXPECT_TRUE(labels(*d).contains("Nesne Adi"));
    EXPECT_TRUE(labels(*d).contains("Metin"));
    // A data text has no caption to edit: with the label, "Metin" goes.
    d->stage()->addToSelection(text);
    EXPECT_FALSE(labels(*d).contains("Metin"));
    EXPECT_FALSE(labels(*d).contains("Nesne Adi"));
    d->stage()->selectOnly(expr);
    EXPECT_TRUE(labels(*d).contains("Expression"));
    d->stage()->addToSelection(label);
    EXPECT_FALSE(labels(*d).contains("Expression"));

    // Up on the first row stays there and consumes the key.
    d->stage()->selectOnly(label);
    d->inspector()->SelectRow(1);
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    // The key goes to the open editor, where the keyboard focus would be, not to the inspector.
    // sendEvent() answers true when the event was taken, and it must be taken even though there is
    // no row above to go to.
    EXPECT_TRUE(QApplication::sendEvent(d->inspector()->EditorControl(), &up));
    EXPECT_EQ(d->inspector()->CurrentRow(), 1);

    // Renaming: a taken name is refused with a message, a bad one silently.
    ASSERT_TRUE(row(*d, "Nesne Adi"));
    d->inspector()->Edit->setText("QRDBText1");
    d->inspector()->PropEditorChange(d->inspector()->Edit);
    EXPECT_EQ(label->objectName(), "QRLabel1");
    EXPECT_EQ(messages.texts().value(0), "Bu komponent ismi daha once verilmis");
    d->inspector()->Edit->setText("1 bad");
    // The count of messages stays at one after this: only the duplicate name was reported. In both
    // cases the control keeps its old name.
    d->inspector()->PropEditorChange(d->inspector()->Edit);
    EXPECT_EQ(label->objectName(), "QRLabel1");
    EXPECT_EQ(messages.texts().size(), 1);
    d->inspector()->Edit->setText("Baslik");
    d->inspector()->PropEditorChange(d->inspector()->Edit);
    EXPECT_EQ(label->objectName(), "Baslik");
    // The combo box of names has to follow a rename, with the new name in and the old one out, or
    // picking a control from it would look for one that is gone.
    EXPECT_GE(d.get()->findChild<QComboBox*>("ComboBox1")->findText("Baslik"), 0);
    EXPECT_EQ(d.get()->findChild<QComboBox*>("ComboBox1")->findText("QRLabel1"), -1);

    // A barcode's width in millimetres: 10 mm on an A4 page 1123 pixels high.
    auto* barcode = d->stage()->placeCopy(*tmpl(*d, "Dpst_StBarCode"), detail(*d), {0, 0});
    d->stage()->selectOnly(barcode);
    ASSERT_EQ(stageRect(d->CurrentQuickRep).height(), 1123);
    const InspectorRow* width = nullptr;
    d->inspector()->SelectRow(1);
    for (int i = 0; i < d->inspector()->RowCount(); ++i)
        if (d->inspector()->rows()[i].path == "Width")
            d->inspector()->SelectRow(i + 1), width = d->inspector()->currentRowData();
    ASSERT_TRUE(width);
    d->inspector()->CEdit->setValue(10);
    d->inspector()->PropEditorChange(d->inspector()->CEdit);
    // 10 mm times 1123 pixels over 297 mm is 37.8, rounded to 38.
    EXPECT_EQ(widthOf(barcode), 38);

    // A band switched on through the page's rows.
    d->stage()->selectOnly(d->CurrentQuickRep);
    // This row belongs to the page and switches its title band; that the label above was renamed
    // to the same word has no bearing on it. Entry 1 of ComboBoolean means on, entry 0 off, and
    // choosing an entry applies it at once, without PropEditorChange().
    ASSERT_TRUE(row(*d, "Baslik"));
    d->inspector()->ComboBoolean->setCurrentIndex(1);
    EXPECT_TRUE(d->CurrentQuickRep->bandOf(TQRBand::rbTitle));
}

// "Metin" edits what a control prints: labels, the program's own labels and
// text-page labels have it; data texts, expressions, system data and memos,
// which print their field, expression, kind or lines, do not.
TEST_F(DesignerTest, MetinShowsOnlyForControlsThatPrintTheirCaption)
{
    auto d = open();
    const std::pair<const char*, bool> cases[] = {
        {"Dpst_TQRLabel", true}, {"Dpst_TQRLabelDikey", true}, {"Dpst_TJvQrDbText", true}, {"Dpst_TQRDbText", false},
        {"Dpst_TQRExpr", false}, {"Dpst_TQRSysData", false},   {"Dpst_TQRMemo", false},
    };
    int y = 0;
    for (const auto& [name, metin] : cases) {
        // Adds the template's name to a failure message, since the same checks run for each case
        // of the loop.
        SCOPED_TRACE(name);
        ReportComponent* source = tmpl(*d, name);
        ASSERT_TRUE(source);
        auto* placed = d->stage()->placeCopy(*source, detail(*d), {0, y});
        y += 20;
        d->stage()->selectOnly(placed);
        EXPECT_EQ(labels(*d).contains("Metin"), metin);
    }
}

// A control that publishes the sub-detail switch shows it as "Alt Detay";
// choosing "Var" sets it.
TEST_F(DesignerTest, TheSubDetailSwitchShowsForControlsThatHaveIt)
{
    auto d = open();
    // Made with new and not from a template, because the palette has no such band. It also leaves
    // Modified untouched, so the flag checked below can come only from the switch.
    auto* band = new AltDetayliBand(d->CurrentQuickRep); // owned by the page
    band->setObjectName("AltDetayli");
    d->stage()->selectOnly(band);
    const InspectorRow* alt = row(*d, "Alt Detay");
    ASSERT_TRUE(alt);
    EXPECT_EQ(alt->type, "Boolean");
    EXPECT_EQ(alt->value, "Yok");
    d->inspector()->ComboBoolean->setCurrentIndex(1);
    EXPECT_TRUE(band->m_hasController);
    EXPECT_TRUE(d->Modified);
    // Selecting the row again and fetching its data anew shows the value as it stands after the
    // edit. The pointer alt dates from before the edit and is not read again.
    d->inspector()->SelectRow(d->inspector()->CurrentRow());
    EXPECT_EQ(d->inspector()->currentRowData()->value, "Var");

    // A plain band has no such switch, and so neither has a selection with it.
    d->stage()->selectOnly(detail(*d));
    EXPECT_FALSE(labels(*d).contains("Alt Detay"));
    d->stage()->selectOnly(band);
    d->stage()->addToSelection(detail(*d));
    EXPECT_FALSE(labels(*d).contains("Alt Detay"));
}

// An option chosen for several controls has to be written into each hint on its own: the hints
// hold other keys too, and these differ from control to control.
TEST_F(DesignerTest, PrintOptionWritesOnlyItsKey)
{
    auto d = open();
    auto* a = d->stage()->placeCopy(*tmpl(*d, "Dpst_TQRLabel"), detail(*d), {0, 0});
    auto* b = d->stage()->placeCopy(*tmpl(*d, "Dpst_TQRLabel"), detail(*d), {0, 20});
    a->m_hint = "PARAMETRE=FIRMALOGO";
    b->m_hint = "DATASET=GENEL\r\nPRINTOPTION=2";
    d->stage()->selectOnly(a);
    d->stage()->addToSelection(b);
    ASSERT_TRUE(row(*d, "Yazdirma"));
    int started = -1;
    // The cast is unchecked and holds because the Yazdirma row opens this very dialog. The other
    // RunDialog answers rely in the same way on the row or command that opens them.
    d->RunDialog = [&](QDialog& dialog) {
        auto& options = static_cast<TPrintOptF&>(dialog);
        started = options.ItemIndex();
        options.setItemIndex(1);
        return int(QDialog::Accepted);
    };
    d->Modified = false;
    d->inspector()->BtnEditBtnClick();
    // The dialog starts from the first selected control. a has no PRINTOPTION, which shows as
    // entry 4; had b decided, it would have been 2. On acceptance the key is appended to a's hint
    // and replaced in b's.
    EXPECT_EQ(started, 4);
    EXPECT_EQ(a->m_hint, "PARAMETRE=FIRMALOGO\r\nPRINTOPTION=1");
    EXPECT_EQ(b->m_hint, "DATASET=GENEL\r\nPRINTOPTION=1");
    EXPECT_TRUE(d->Modified);
}

TEST_F(DesignerTest, InvoiceTemplateAndItsDialog)
{
    Messages messages;
    auto d = open();
    int shown = 0;
    d->RunDialog = [&](QDialog& dialog) {
        ++shown;
        auto& f = static_cast<TFaturaAyarF&>(dialog);
        // The template's values are already in the hint when its dialog opens, so the dialog shows
        // 75. It is then rejected, and the checks that follow show that the template's own values
        // stay.
        EXPECT_DOUBLE_EQ((&f)->findChild<QDoubleSpinBox*>("EditHareketBaslangic")->value(), 75);
        return int(QDialog::Rejected);
    };
    ASSERT_TRUE(d->YeniFaturaFis());
    EXPECT_EQ(shown, 1);
    TQuickRep* page = d->CurrentQuickRep;
    EXPECT_EQ(page->m_hint, "HAREKETBASLANGIC=75\r\nHAREKETALANIYUKSEKLIK=200\r\nHAREKETSAYISI=40");
    // Items start 75 mm down the sheet and the top margin takes 5 of them, so the header band gets
    // 70 mm, or 265 pixels at 96 to the inch. The item area of 200 mm makes 756.
    EXPECT_EQ(page->bandOf(TQRBand::rbPageHeader)->m_height, 265);
    EXPECT_EQ(page->bandOf(TQRBand::rbDetail)->m_height, 756);
    EXPECT_TRUE(d.get()->findChild<QPushButton*>("Button2")->isHidden());
    EXPECT_TRUE(d.get()->findChild<QPushButton*>("Button3")->isHidden());
    EXPECT_EQ(d->inspector()->rows().value(0).label, "Fatura Ayarlari");

    // Negative band heights and no rows are refused; good values are merged.
    page->m_hint += "\r\nDIGER=1";
    TFaturaAyarF dialog(page, nullptr);
    (&dialog)->findChild<QDoubleSpinBox*>("EditHareketBaslangic")->setValue(2); // above the 5 mm top margin
    // A start of 2 mm would leave the header 2 - 5 = -3 mm high. TamamClick() reports this with a
    // message and result() stays empty, which is how the caller can tell a refusal. The next try
    // has a good start but no rows, and is refused the same way.
    dialog.TamamClick();
    EXPECT_EQ(dialog.result(), "");
    (&dialog)->findChild<QDoubleSpinBox*>("EditHareketBaslangic")->setValue(80);
    (&dialog)->findChild<QSpinBox*>("EditHareketSayisi")->setValue(0);
    dialog.TamamClick();
    EXPECT_EQ(dialog.result(), "");
    EXPECT_EQ(messages.texts().size(), 2);
    (&dialog)->findChild<QSpinBox*>("EditHareketSayisi")->setValue(30);
    dialog.TamamClick();
    // The result holds the three keys of the dialog and not the DIGER added to the page's hint.
    // The header follows the new start: 80 - 5 = 75 mm.
    EXPECT_EQ(dialog.result(), "HAREKETBASLANGIC=80\r\nHAREKETALANIYUKSEKLIK=200\r\nHAREKETSAYISI=30");
    EXPECT_EQ(page->bandOf(TQRBand::rbPageHeader)->m_height, int(std::lround(mmToPixels(75))));
}

// The numbers in a hint are plain text and may carry either decimal sign, whatever the locale of
// the machine is.
TEST_F(DesignerTest, TheInvoiceDialogReadsDecimalCommasAndPoints)
{
    auto d = open();
    d->RunDialog = [](QDialog&) { return int(QDialog::Rejected); };
    ASSERT_TRUE(d->YeniFaturaFis());
    TQuickRep* page = d->CurrentQuickRep;
    page->m_hint = "HAREKETBASLANGIC=62,5\r\nHAREKETALANIYUKSEKLIK=180.25\r\nHAREKETSAYISI=30";
    TFaturaAyarF dialog(page, nullptr);
    EXPECT_DOUBLE_EQ((&dialog)->findChild<QDoubleSpinBox*>("EditHareketBaslangic")->value(), 62.5);
    EXPECT_DOUBLE_EQ((&dialog)->findChild<QDoubleSpinBox*>("EditHareketAlani")->value(), 180.25);
    EXPECT_EQ((&dialog)->findChild<QSpinBox*>("EditHareketSayisi")->value(), 30);
    // Neither x nor 1,2,3 can be read as a number. Each field then falls back to a default of its
    // own, 50 and 150, instead of showing zero or the 1 in front.
    page->m_hint = "HAREKETBASLANGIC=x\r\nHAREKETALANIYUKSEKLIK=1,2,3";
    TFaturaAyarF defaults(page, nullptr);
    EXPECT_DOUBLE_EQ((&defaults)->findChild<QDoubleSpinBox*>("EditHareketBaslangic")->value(), 50);
    EXPECT_DOUBLE_EQ((&defaults)->findChild<QDoubleSpinBox*>("EditHareketAlani")->value(), 150);
}

// Character codes would give the order Zaman, ciro, Çek No, Ödeme Tipi, İşlem Türü, ıade. In the
// Turkish alphabet ç follows c, dotless ı comes before i and ö follows o, and capitals sort with
// small letters; so ciro stands before Çek No although e comes before i.
TEST(FieldChooserTables, CaptionsSortInTheTurkishAlphabet)
{
    DataChooserTables t;
    const QStringList satirlar = {
        "ISLEM|İşlem|MAKBUZ|Makbuz|ODEME|Ödeme Tipi", "ISLEM|İşlem|MAKBUZ|Makbuz|TUR|İşlem Türü",
        "ISLEM|İşlem|MAKBUZ|Makbuz|SAAT|Zaman",       "ISLEM|İşlem|MAKBUZ|Makbuz|CEK|Çek No",
        "ISLEM|İşlem|MAKBUZ|Makbuz|CIRO|ciro",        "ISLEM|İşlem|MAKBUZ|Makbuz|IADE|ıade"};
    // The function passed along turns a caption into the text to show; here it gives it back
    // unchanged, so the order tested is that of the captions as written.
    t.fill(satirlar, [](const QString& text) { return text; });
    t.refreshTables();
    QStringList captions;
    // valueAt() wants a column number, so the field is looked up by name and turned into its
    // index. The rows are read in the order the chooser would show them.
    for (int r = 0; r < t.RxField.recordCount(); ++r)
        captions << t.RxField.valueAt(r, t.RxField.fields().indexOf(&t.RxField.fieldByName("FIELDADITEXT"))).toString();
    EXPECT_EQ(captions, QStringList({"ciro", "Çek No", "ıade", "İşlem Türü", "Ödeme Tipi", "Zaman"}));
}

TEST_F(DesignerTest, TextDesignAndQuestions)
{
    auto d = open();
    // Two added pages make three and mark the design as changed, which is why each attempt to
    // start a text design asks about saving first.
    d->YeniSayfa();
    d->YeniSayfa();
    {
        // Recorders live in blocks of their own, so that each answers just the questions asked in
        // its block. Cancel must stop the command with the three pages still there.
        Messages cancel(QMessageBox::Cancel);
        EXPECT_FALSE(d->YeniTextRapor());
        EXPECT_EQ(d->QuickRepCount(), 3);
    }
    {
        // Yes without a file asks for one; cancelling it stops the command.
        Messages yes(QMessageBox::Yes);
        nextFile.clear();
        EXPECT_FALSE(d->YeniTextRapor());
        EXPECT_EQ(yes.texts().value(0), "Degisiklikler kaydedilsin mi?");
    }
    Messages no(QMessageBox::No);
    // No drops the page design and goes on. The form now holds a text design: no pages of the old
    // kind, no alignment tools, and a palette where only text controls can be picked.
    ASSERT_TRUE(d->YeniTextRapor());
    EXPECT_TRUE(d->IsZReport());
    EXPECT_EQ(d->QuickRepCount(), 0);
    ASSERT_TRUE(d->CurrentZReport);
    EXPECT_EQ(d->CurrentZReport->objectName(), "Report1");
    EXPECT_TRUE(d.get()->findChild<QWidget*>("ToolBarAlignment")->isHidden());
    EXPECT_TRUE(d->paletteButton("Dpst_TZrLabel")->isEnabled());
    EXPECT_FALSE(d->paletteButton("Dpst_TQRLabel")->isEnabled());

    // Pages named after the count: a deleted third page's name comes back.
    d->YeniSayfa();
    d->YeniSayfa();
    d->findChild<QTabBar*>("TabControl1")->setCurrentIndex(2);
    d->SayfaSil(); // answered No: nothing goes
    EXPECT_EQ(d->ZRepCount(), 3);
    {
        Messages yes(QMessageBox::Yes);
        // The newer recorder answers while it lives, though the one that says No still exists.
        // After the deletion the first page is current again.
        d->SayfaSil();
        EXPECT_EQ(yes.texts().value(0), "Bu sayfayi silmek istediginizden emin misiniz?");
    }
    EXPECT_EQ(d->ZRepCount(), 2);
    EXPECT_EQ(d->CurrentZReport->objectName(), "Report1");
    d->YeniSayfa();
    EXPECT_EQ(d->CurrentZReport->objectName(), "Report3");
    // The first tab is never deleted.
    d->findChild<QTabBar*>("TabControl1")->setCurrentIndex(0);
    // The recorder would agree to a deletion, so the page count of 3 shows that the first tab is
    // protected by the command itself and not by the answer.
    Messages yes(QMessageBox::Yes);
    d->SayfaSil();
    EXPECT_EQ(d->ZRepCount(), 3);
}

TEST_F(DesignerTest, DialogRowsApplyTheirChoice)
{
    // Each parameter is a key, a bar and a caption. The list is handed to the service before the
    // designer opens.
    service.setParametreList({"FIRMALOGO|Firma logosu", "KULLANICI|Kullanici adi"});
    auto d = open();
    auto* memo = d->stage()->placeCopy(*tmpl(*d, "Dpst_TQRMemo"), detail(*d), {0, 0});
    d->stage()->selectOnly(memo);
    ASSERT_TRUE(row(*d, "Yazi"));
    d->RunDialog = [](QDialog& dialog) {
        auto& editor = static_cast<TStringListEditorF&>(dialog);
        EXPECT_EQ(editor.text(), "Memo");
        // The editor holds plain text, one line per entry; accepting it splits the text at the
        // line break into the two entries of the memo.
        editor.setText("Birinci\nIkinci");
        return int(QDialog::Accepted);
    };
    d->inspector()->BtnEditBtnClick();
    EXPECT_EQ(qobject_cast<TQRMemo*>(memo)->m_lines, QStringList({"Birinci", "Ikinci"}));

    // The parameter: chosen, then cleared; the other keys stay.
    auto* a = d->stage()->placeCopy(*tmpl(*d, "Dpst_TQRLabel"), detail(*d), {0, 60});
    auto* b = d->stage()->placeCopy(*tmpl(*d, "Dpst_TQRLabel"), detail(*d), {0, 80});
    b->m_hint = "PRINTOPTION=0";
    d->stage()->selectOnly(a);
    d->stage()->addToSelection(b);
    ASSERT_TRUE(row(*d, "Parametre"));
    // The lambda below takes this by reference, so the same answer serves both runs: first it
    // confirms, and after the switch it clears. Nothing is chosen in the dialog, and TamamClick()
    // takes the entry it stands on, the first of the list.
    bool clear = false;
    d->RunDialog = [&](QDialog& dialog) {
        auto& chooser = static_cast<TParametreEditorF&>(dialog);
        clear ? chooser.TemizleClick() : chooser.TamamClick();
        return dialog.result();
    };
    d->inspector()->BtnEditBtnClick();
    EXPECT_EQ(a->m_hint, "PARAMETRE=FIRMALOGO");
    EXPECT_EQ(b->m_hint, "PRINTOPTION=0\r\nPARAMETRE=FIRMALOGO");
    clear = true;
    d->inspector()->BtnEditBtnClick();
    // Clearing removes the whole PARAMETRE entry, not just its value. a had nothing else and ends
    // empty; b keeps PRINTOPTION without a stray line break after it.
    EXPECT_EQ(a->m_hint, "");
    EXPECT_EQ(b->m_hint, "PRINTOPTION=0");

    // The label sheet: margins, columns and the label height.
    d->RunDialog = [](QDialog& dialog) {
        auto& sheet = static_cast<TK_EtiketF&>(dialog);
        sheet.findChild<QSpinBox*>("EditSutun")->setValue(3);
        sheet.findChild<QDoubleSpinBox*>("EditSol")->setValue(4);
        sheet.findChild<QDoubleSpinBox*>("EditEtiketYuksekligi")->setValue(30);
        sheet.findChild<QDoubleSpinBox*>("EditYatayAralik")->setValue(3.5);
        sheet.TamamClick();
        return dialog.result();
    };
    d->Modified = false;
    // The command opens the sheet dialog on the current page and applies its values when accepted.
    // The label height becomes the height of the detail band, 30 mm being 113 pixels.
    d->EtiketAyarla();
    EXPECT_EQ(d->CurrentQuickRep->m_columns, 3);
    EXPECT_DOUBLE_EQ(d->CurrentQuickRep->m_leftMargin, 4);
    EXPECT_EQ(detail(*d)->m_height, 113);
    EXPECT_DOUBLE_EQ(d->CurrentQuickRep->m_columnSpace, 3.5);
    EXPECT_TRUE(d->Modified);
}

// Goes through the rows that have editors of their own, first on a page design, then on a text
// design. Each row() call matters for its side effect as well: it opens the editor that the next
// lines use.
TEST_F(DesignerTest, StylesFramesMarginsAndPaperHaveTheirEditors)
{
    auto d = open();
    TInspector* in = d->inspector();

    // A shape's brush and pen styles are lists with a sample picture per entry.
    auto* shape = d->stage()->placeCopy(*tmpl(*d, "Dpst_TQRShape"), detail(*d), {0, 0});
    d->stage()->selectOnly(shape);
    ASSERT_TRUE(row(*d, "Dolgu Stili"));
    ASSERT_EQ(in->EditorControl(), in->ComboBrush);
    EXPECT_EQ(in->ComboBrush->count(), 8);
    EXPECT_EQ(in->ComboBrush->itemText(7), "bsDiagCross");
    EXPECT_FALSE(in->ComboBrush->itemIcon(7).isNull());
    in->ComboBrush->setCurrentIndex(7);
    EXPECT_EQ(qobject_cast<TQRShape*>(shape)->m_brushStyle, BrushStyles::bsDiagCross);
    ASSERT_TRUE(row(*d, "Kalem Stili"));
    ASSERT_EQ(in->EditorControl(), in->ComboPen);
    EXPECT_EQ(in->ComboPen->count(), 7);
    in->ComboPen->setCurrentIndex(2);
    EXPECT_EQ(qobject_cast<TQRShape*>(shape)->m_penStyle, PenStyles::psDot);
    // Asking for the row again makes the inspector fill the combo box from the shape, so the next
    // check proves that the value was stored and not merely left in the box.
    ASSERT_TRUE(row(*d, "Kalem Stili")); // shown again from the shape
    EXPECT_EQ(in->ComboPen->currentIndex(), 2);

    // A label's frame: four sides, a colour and a width.
    auto* label = qobject_cast<TQRLabel*>(d->stage()->placeCopy(*tmpl(*d, "Dpst_TQRLabel"), detail(*d), {0, 40}));
    d->stage()->selectOnly(label);
    for (const char* side : {"Alt Cizgi", "Ust Cizgi", "Sol Cizgi", "Sag Cizgi"})
        ASSERT_TRUE(row(*d, side)) << side;
    ASSERT_TRUE(row(*d, "Ust Cizgi"));
    in->ComboBoolean->setCurrentIndex(1);
    ASSERT_TRUE(row(*d, "Cizgi Genisligi"));
    // Number editors need PropEditorChange() after the value is set, unlike the combo boxes. Only
    // the top line was switched on, so the bottom one must still be off.
    in->CeInteger->setValue(3);
    in->PropEditorChange(in->CeInteger);
    EXPECT_TRUE(label->m_frameDrawTop);
    EXPECT_FALSE(label->m_frameDrawBottom);
    EXPECT_EQ(label->m_frameWidth, 3);
    ASSERT_TRUE(row(*d, "Cizgi Rengi"));
    EXPECT_EQ(in->currentRowData()->type, "TColor");

    // The barcode's guard height in millimetres: 2 mm on an A4 page of 1123 pixels.
    auto* barcode = d->stage()->placeCopy(*tmpl(*d, "Dpst_StBarCode"), detail(*d), {100, 0});
    EXPECT_TRUE(qobject_cast<TStBarCode*>(barcode)->m_tallGuardBars);
    d->stage()->selectOnly(barcode);
    ASSERT_TRUE(row(*d, "Y.Cizgi Yuksekligi"));
    in->CEdit->setValue(2);
    in->PropEditorChange(in->CEdit);
    // 2 mm times 1123 pixels over 297 mm is 7.56, rounded to 8.
    EXPECT_EQ(qobject_cast<TStBarCode*>(barcode)->m_guardHeight, 8);

    // The page: column gap, and the seventy papers; a paper sets the page's size.
    d->stage()->selectOnly(d->CurrentQuickRep);
    ASSERT_TRUE(row(*d, "Sutun Araligi"));
    in->CEdit->setValue(4);
    in->PropEditorChange(in->CEdit);
    EXPECT_DOUBLE_EQ(d->CurrentQuickRep->m_columnSpace, 4);
    ASSERT_TRUE(row(*d, "Sayfa Boyutu"));
    ASSERT_EQ(in->EditorControl(), in->ComboPaperSize);
    EXPECT_EQ(in->ComboPaperSize->count(), 70);
    EXPECT_EQ(in->ComboPaperSize->currentText(), "A4");
    // Choosing a paper changes the stored size, the length in millimetres and the rectangle on the
    // stage together. A typed length takes the way back: 250 mm fits no paper in the list, and the
    // size must not go on saying A3.
    in->ComboPaperSize->setCurrentIndex(in->ComboPaperSize->findText("A3"));
    EXPECT_EQ(d->CurrentQuickRep->m_paperSize, TQuickRep::A3);
    EXPECT_DOUBLE_EQ(d->CurrentQuickRep->m_pageLength, 420);
    EXPECT_EQ(stageRect(d->CurrentQuickRep).height(), int(std::lround(mmToPixels(420))));
    // A typed length of no standard paper makes the paper custom.
    ASSERT_TRUE(row(*d, "Yukseklik"));
    in->CEdit->setValue(250);
    in->PropEditorChange(in->CEdit);
    EXPECT_EQ(d->CurrentQuickRep->m_paperSize, TQuickRep::Custom);
    EXPECT_EQ(stageRect(d->CurrentQuickRep).height(), int(std::lround(mmToPixels(250))));

    // A text page's margins in characters and lines, a text control's frame
    // numbers, a text system label's kind.
    Messages no(QMessageBox::No);
    // The design has been changed, so this asks about saving and the recorder says No. The
    // controls placed so far go with the old design; only the inspector is still used below.
    ASSERT_TRUE(d->YeniTextRapor());
    d->stage()->selectOnly(d->CurrentZReport);
    ASSERT_TRUE(row(*d, "Sol Bosluk"));
    ASSERT_EQ(in->EditorControl(), in->CeInteger);
    in->CeInteger->setValue(3);
    in->PropEditorChange(in->CeInteger);
    ASSERT_TRUE(row(*d, "Alt Bosluk"));
    in->CeInteger->setValue(2);
    in->PropEditorChange(in->CeInteger);
    EXPECT_EQ(d->CurrentZReport->m_marginLeft, 3);
    EXPECT_EQ(d->CurrentZReport->m_marginBottom, 2);
    EXPECT_EQ(d->CurrentZReport->m_marginTop, 0);
    TZRBand* zdetail = d->CurrentZReport->bandOf(TZRBand::zbtDetail);
    auto* zlabel = qobject_cast<TZRLabel*>(d->stage()->placeCopy(*tmpl(*d, "Dpst_TZrLabel"), zdetail, {0, 0}));
    // On the stage the text controls stand inside the margins, as they print.
    EXPECT_EQ(stageRect(zlabel).left(),
              stageRect(d->CurrentZReport).left() + 3 * CellWidth + zlabel->m_left * CellWidth);
    d->stage()->selectOnly(zlabel);
    ASSERT_TRUE(row(*d, "Alt Cizgi"));
    ASSERT_EQ(in->EditorControl(), in->CeInteger);
    // The same caption leads to another type here: a text control's frame sides are numbers, while
    // those of a label on a page are switches. A text control has no line colour, so that row is
    // absent.
    in->CeInteger->setValue(2);
    in->PropEditorChange(in->CeInteger);
    EXPECT_EQ(zlabel->m_frameBottom, 2);
    EXPECT_EQ(zlabel->m_frameTop, 0);
    EXPECT_FALSE(labels(*d).contains("Cizgi Rengi"));
    auto* zsys =
        qobject_cast<TZRSystemLabel*>(d->stage()->placeCopy(*tmpl(*d, "Dpst_TZrSystemLabel"), zdetail, {20, 0}));
    d->stage()->selectOnly(zsys);
    ASSERT_TRUE(row(*d, "Sistem Bilgisi"));
    ASSERT_EQ(in->EditorControl(), in->ComboSysData);
    in->ComboSysData->setCurrentIndex(1);
    EXPECT_EQ(zsys->m_kind, TZRSystemLabel::zsDate);
}

TEST_F(DesignerTest, TextInvoiceTemplateKeepsItsMarginsInTheBands)
{
    Messages no(QMessageBox::No);
    auto d = open();
    d->RunDialog = [](QDialog&) { return int(QDialog::Rejected); };
    ASSERT_TRUE(d->YeniTextFaturaFis());
    TZReport* page = d->CurrentZReport;
    EXPECT_EQ(QList<int>({page->m_marginTop, page->m_marginLeft, page->m_marginBottom, page->m_marginRight}),
              QList<int>({1, 1, 1, 1}));
    // Confirming the invoice dialog as it stands: the column header ends where
    // the items start (line 16 less the top margin), the footer takes the rest
    // of the 66 lines above the bottom margin.
    TFaturaAyarF dialog(nullptr, page, nullptr);
    dialog.TamamClick();
    EXPECT_EQ(page->bandOf(TZRBand::zbtColumnHeader)->m_height, 15);
    EXPECT_EQ(page->bandOf(TZRBand::zbtDetail)->m_height, 35);
    // The margins leave 66 - 1 - 1 = 64 lines; 15 for the header and 35 for the items leave 14 for
    // the footer.
    EXPECT_EQ(page->bandOf(TZRBand::zbtPageFooter)->m_height, 14);
}

// Follows a binding from the service's field list through the chooser's tables into the hints and
// data fields of two controls.
TEST_F(DesignerTest, FieldChooserBindsDataTexts)
{
    // A line holds group, table and field, each followed by its caption. Comments and empty lines
    // are passed over. Names parted by commas belong together by position: in the last line ISLEM
    // goes with ISLEMMAKBUZU and LISTE with ISLEMLISTESI.
    service.setFieldList({"// yorum", "", "FIRMA|Firma|GENEL|Genel Bilgiler|KISAADI|Kisa Adi",
                          "FIRMA|Firma|GENEL|Genel Bilgiler|KISAADI|Kisa Adi",
                          "FIRMA|Firma|GENEL|Genel Bilgiler|ADRES|Adres",
                          "ISLEM,LISTE|Islem|ISLEMMAKBUZU,ISLEMLISTESI|Makbuz|TUTAR|Tutar"});
    Messages messages;
    auto d = open();
    auto* a = d->stage()->placeCopy(*tmpl(*d, "Dpst_TQRDbText"), detail(*d), {0, 0});
    auto* b = d->stage()->placeCopy(*tmpl(*d, "Dpst_TQRDbText"), detail(*d), {0, 20});
    // The old binding and an unrelated key stand in the same hint, to show which of them the
    // chooser replaces and which it leaves.
    a->m_hint = "DATASET=ESKI\r\nDATAFIELD=X\r\nPRINTOPTION=1";
    d->stage()->selectOnly(a);
    d->stage()->addToSelection(b);

    // The field row wants a table first (b has none, but the first selected decides).
    d->stage()->selectOnly(b);
    ASSERT_TRUE(row(*d, "Alan"));
    d->inspector()->BtnEditBtnClick();
    EXPECT_EQ(messages.texts().value(0), "Once veri tablosunu seciniz.");

    d->stage()->selectOnly(a);
    d->stage()->addToSelection(b);
    ASSERT_TRUE(row(*d, "Tablo"));
    QStringList groups, sets, fields;
    const auto column = [](data::DataSet& t, const char* name) {
        QStringList out;
        for (int r = 0; r < t.recordCount(); ++r)
            out << t.valueAt(r, t.fields().indexOf(&t.fieldByName(name))).toString();
        return out;
    };
    d->RunDialog = [&](QDialog& dialog) {
        auto& chooser = static_cast<TDatabaseEditorF&>(dialog);
        DataChooserTables& t = d->chooserTables();
        groups = column(t.RxGrup, "GRUPADIORG");
        // Moving to a group changes what RxTable lists. The last locate() also decides the result:
        // TamamClick() takes the records that are current, so FIRMA and its table GENEL are
        // chosen.
        EXPECT_TRUE(t.RxGrup.locate("GRUPADIORG", "LISTE"));
        sets = column(t.RxTable, "TABLEADIORG");
        EXPECT_EQ(column(t.RxTable, "TABLEADITEXT"), QStringList({""}));
        EXPECT_TRUE(t.RxGrup.locate("GRUPADIORG", "FIRMA"));
        sets += column(t.RxTable, "TABLEADIORG");
        chooser.TamamClick();
        return dialog.result();
    };
    d->inspector()->BtnEditBtnClick();
    // LISTE has no group text of its own: it sorts first.
    EXPECT_EQ(groups, QStringList({"LISTE", "FIRMA", "ISLEM"}));
    EXPECT_EQ(sets, QStringList({"ISLEMLISTESI", "GENEL"}));
    // DATASET is replaced where it stands, DATAFIELD goes because the old field need not exist in
    // the new table, and GRUPADI is added at the end. b gets the same hint as a, PRINTOPTION
    // included. With no field chosen yet, the data field is the table's name and a bare point.
    EXPECT_EQ(a->m_hint, "DATASET=GENEL\r\nPRINTOPTION=1\r\nGRUPADI=FIRMA");
    EXPECT_EQ(b->m_hint, a->m_hint);
    EXPECT_EQ(qobject_cast<TQRDBText*>(b)->m_dataField, "GENEL.");
    EXPECT_TRUE(d->Modified);

    // Field mode: the fields of the table, a repeated one twice, sorted by caption.
    ASSERT_TRUE(row(*d, "Alan"));
    d->RunDialog = [&](QDialog& dialog) {
        auto& chooser = static_cast<TDatabaseEditorF&>(dialog);
        fields = column(d->chooserTables().RxField, "FIELDADIORG");
        // The search ignores case and moves to a field that matches, here KISAADI, which
        // TamamClick() then takes. Without the search the current record would be the one to go
        // in.
        chooser.Search("kis");
        chooser.TamamClick();
        return dialog.result();
    };
    d->inspector()->BtnEditBtnClick();
    EXPECT_EQ(fields, QStringList({"ADRES", "KISAADI", "KISAADI"}));
    EXPECT_EQ(qobject_cast<TQRDBText*>(a)->m_dataField, "GENEL.KISAADI");
    EXPECT_EQ(qobject_cast<TQRDBText*>(b)->m_dataField, "GENEL.KISAADI");

    // Clearing removes the three keys.
    d->RunDialog = [](QDialog& dialog) {
        static_cast<TDatabaseEditorF&>(dialog).TemizleClick();
        return dialog.result();
    };
    d->inspector()->BtnEditBtnClick();
    EXPECT_EQ(a->m_hint, "PRINTOPTION=1");
    // Table and field are both gone, and the point between them is what remains.
    EXPECT_EQ(qobject_cast<TQRDBText*>(a)->m_dataField, ".");
}

TEST_F(DesignerTest, TextControlsAreMeasuredInCells)
{
    auto d = open("bosdm.krd");
    TZReport* page = d->CurrentZReport;
    ASSERT_TRUE(page);
    TZRBand* band = page->bandOf(TZRBand::zbtDetail);
    ASSERT_TRUE(band);
    band->m_height = 3;
    auto* label = d->stage()->placeCopy(*tmpl(*d, "Dpst_TZrLabel"), band, {5, 1});
    EXPECT_EQ(label->objectName(), "ZRLabel1");
    // Five columns in and one line down, 14 characters wide and one line high, each multiplied by
    // the size of a cell.
    EXPECT_EQ(stageRect(label), QRect(5 * CellWidth, 1 * CellHeight, 14 * CellWidth, CellHeight));

    d->stage()->selectOnly(label);
    ASSERT_TRUE(row(*d, "Genislik"));
    d->inspector()->CeInteger->setValue(20);
    d->inspector()->PropEditorChange(d->inspector()->CeInteger);
    EXPECT_EQ(widthOf(label), 20);

    // A text page of another width takes the stage along.
    d->stage()->selectOnly(page);
    ASSERT_TRUE(row(*d, "Genislik"));
    d->inspector()->CeInteger->setValue(136);
    d->inspector()->PropEditorChange(d->inspector()->CeInteger);
    // The stage is 20 pixels wider than the page itself, and it has to be resized together with
    // the page, or the added columns would lie outside it.
    EXPECT_EQ(d->stage()->width(), 136 * CellWidth + 20);

    // The detail band holds a label: switching it off asks first.
    ASSERT_TRUE(row(*d, "Detay"));
    {
        Messages no(QMessageBox::No);
        // Entry 0 switches the band off, which would take the label with it. The answer is No, so
        // the band must still be there afterwards.
        d->inspector()->ComboBoolean->setCurrentIndex(0);
        EXPECT_EQ(no.texts().size(), 1);
        EXPECT_TRUE(page->bandOf(TZRBand::zbtDetail));
    }
}

TEST_F(DesignerTest, ScrollBarsFollowThePage)
{
    auto d = open();
    d->resize(700, 500);
    d->show();
    // Showing the form only queues its layout; the events have to be handled before the scroll
    // bars have their range and visibility.
    QApplication::processEvents();
    auto* vertical = d->findChild<QScrollBar*>("ScrollBar2");
    auto* horizontal = d->findChild<QScrollBar*>("ScrollBar1");
    // An A4 page (1143 pixels high with its border) is taller than the area.
    ASSERT_TRUE(vertical->isVisible());
    // One notch of the wheel towards the user is -120. The bar goes to 120 and the stage moves up
    // by the same amount, because scrolling shifts the stage inside its area.
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(d.get(), &wheel);
    EXPECT_EQ(vertical->value(), 120);
    EXPECT_EQ(d->stage()->y(), -120);

    // A small page: no bars, the page at the top left.
    d->CurrentQuickRep->m_paperSize = TQuickRep::Custom;
    d->CurrentQuickRep->m_pageWidth = 40;
    d->CurrentQuickRep->m_pageLength = 30;
    // The size was written straight into the page, past the inspector, so nothing has been laid
    // out again yet; showing the tab does that. A page of 40 by 30 mm is about 151 by 113 pixels
    // and fits, and the scrolled position must go back to zero as well.
    d->showTab(0);
    EXPECT_FALSE(vertical->isVisible());
    EXPECT_FALSE(horizontal->isVisible());
    EXPECT_EQ(d->stage()->pos(), QPoint(0, 0));
    // With the flag cleared, close() has no reason to ask about saving, a question that nothing
    // here would answer.
    d->Modified = false;
    d->close();
}

TEST_F(DesignerTest, FontAndColourGoToTheSelection)
{
    auto d = open();
    auto* label = d->stage()->placeCopy(*tmpl(*d, "Dpst_TQRLabel"), detail(*d), {0, 0});
    auto* shape = d->stage()->placeCopy(*tmpl(*d, "Dpst_TQRShape"), detail(*d), {0, 40});
    d->stage()->selectOnly(label);
    d->stage()->addToSelection(shape);
    ASSERT_TRUE(row(*d, "Renk"));
    d->RunDialog = [](QDialog& dialog) {
        static_cast<QColorDialog&>(dialog).setCurrentColor(QColor(0x11, 0x22, 0x33));
        dialog.accept();
        return int(QDialog::Accepted);
    };
    d->Modified = false;
    d->inspector()->BtnEditBtnClick();
    // Colours are stored with blue in the high byte and red in the low one, the reverse of the
    // usual RGB notation: red 0x11, green 0x22 and blue 0x33 become 0x332211.
    EXPECT_EQ(qobject_cast<TQRLabel*>(label)->m_color, 0x332211);
    EXPECT_EQ(qobject_cast<TQRShape*>(shape)->m_color, 0x332211);
    EXPECT_TRUE(d->Modified);

    d->stage()->selectOnly(label);
    ASSERT_TRUE(row(*d, "Font"));
    // The font the dialog chose goes to the selection.
    QFont f(QStringLiteral("Courier New"));
    f.setPointSize(12);
    f.setBold(true);
    // Takes the place of the font dialog: the inspector keeps the chosen font in PendingFont, and
    // PropEditorChange() on the button applies it.
    d->inspector()->PendingFont = f;
    d->inspector()->PropEditorChange(d->inspector()->BtnEdit);
    auto* l = qobject_cast<TQRLabel*>(label);
    EXPECT_EQ(l->m_fontSize, 12);
    EXPECT_TRUE(l->m_fontStyle.testFlag(FontStyles::fsBold));
    EXPECT_FALSE(l->m_fontStyle.testFlag(FontStyles::fsItalic));
}

// The stage, the saved file and the printed page agree on a control's font:
// a size chosen in the font dialog makes the control print in its own font
// (not its band's) under its own name; and a data-bound barcode without a
// sample value is drawn on the stage where it lies.
TEST_F(DesignerTest, AControlsOwnFontPrintsAndABoundBarcodeShows)
{
    auto d = open();
    auto* label = qobject_cast<TQRLabel*>(d->stage()->placeCopy(*tmpl(*d, "Dpst_TQRLabel"), detail(*d), {0, 0}));
    ASSERT_TRUE(label);
    label->m_caption = "BUYUK YAZI";
    label->m_width = 300;
    label->m_height = 30;
    const QString name = label->m_fontName;
    d->stage()->selectOnly(label);
    ASSERT_TRUE(row(*d, "Font"));
    QString offered;
    d->RunDialog = [&offered](QDialog& dialog) {
        auto& fonts = static_cast<QFontDialog&>(dialog);
        QFont f = fonts.currentFont();
        offered = f.family();
        f.setPointSize(12);
        fonts.setCurrentFont(f);
        dialog.accept();
        return int(QDialog::Accepted);
    };
    d->inspector()->BtnEditBtnClick();
    // The dialog offers the family that stands in for the control's font when printing. Since only
    // the size is changed, the control must keep its own font name, not that substitute, or the
    // saved design would depend on the fonts of this machine.
    EXPECT_EQ(offered, printFamily(name));
    EXPECT_EQ(label->m_fontSize, 12);
    EXPECT_FALSE(label->m_parentFont);
    EXPECT_EQ(label->m_fontName, name);

    auto* code =
        qobject_cast<TStDbBarCode*>(d->stage()->placeCopy(*tmpl(*d, "Dpst_StDbBarCode"), detail(*d), {320, 0}));
    ASSERT_TRUE(code);
    code->m_hint = "DATASET=ISLEMMAKBUZU\r\nDATAFIELD=MAKBUZ_NO";
    ASSERT_TRUE(code->m_code.isEmpty());
    const QImage stage = d->stage()->grab().toImage();
    int inside = 0;
    int drawn = 0;
    for (int y = 0; y < stage.height(); y += 2)
        for (int x = 0; x < stage.width(); x += 2)
            if (d->stage()->componentAt({x, y}) == code) {
                // Looks at every second pixel in both directions that belongs to the barcode. The
                // count of such pixels has to pass 100 first, so that a barcode missing from the
                // stage cannot slip through with 0 compared with 0.
                ++inside;
                drawn += qGray(stage.pixel(x, y)) < 230;
            }
    ASSERT_GT(inside, 100);
    EXPECT_GT(drawn, inside / 20) << "the barcode is not drawn on the stage";

    nextFile = dir.filePath("yazi");
    ASSERT_TRUE(d->Kaydet());
    // Read into a bare object instead of a designer: what is checked now is the file, untouched by
    // anything the form might fill in on loading. The controls become children of this object and
    // go with it.
    QObject reread;
    readDesignFile(dir.filePath("yazi.krd"), &reread);
    auto* saved = reread.findChild<TQRLabel*>(label->objectName());
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->m_parentFont);
    EXPECT_EQ(saved->m_fontSize, 12);
    EXPECT_EQ(saved->m_fontName, name);
    auto* report = reread.findChild<TQuickRep*>();
    ASSERT_TRUE(report);
    PageEngine engine;
    const Pages pages = engine.prepare({report});
    ASSERT_FALSE(pages.isEmpty());
    bool found = false;
    for (const PageItem& item : pages.first().items)
        if (item.kind == PageItem::Text && item.text == "BUYUK YAZI") {
            found = true;
            // 12 points of 1/72 inch at 96 pixels to the inch make 16. A label still bound to its
            // band's font would come out with that font's size.
            EXPECT_EQ(item.font.pixelSize(), 16) << "12 points at 96 pixels to the inch";
            EXPECT_EQ(QFontInfo(item.font).family(), printFamily(name));
        }
    EXPECT_TRUE(found);
    d->Modified = false;
    d->close();
}

// A barcode's kind is chosen by name from the list the designer offers; a
// data-bound barcode starts as EAN-13.
TEST_F(DesignerTest, TheBarcodeKindIsChosenFromItsNamedList)
{
    auto d = open();
    auto* code = qobject_cast<TStDbBarCode*>(d->stage()->placeCopy(*tmpl(*d, "Dpst_StDbBarCode"), detail(*d), {0, 0}));
    ASSERT_TRUE(code);
    EXPECT_EQ(code->m_type, TStBarCode::bcEAN_13);
    d->stage()->selectOnly(code);
    const InspectorRow* kind = row(*d, "Barkod Tipi");
    ASSERT_TRUE(kind);
    // The row stores the kind as a number, its position in the list counted from 0: EAN_13 is the
    // fourth name. The order of the names must therefore match the order of the kinds.
    EXPECT_EQ(kind->value, "3");
    QComboBox* list = d->inspector()->ComboBarcode;
    ASSERT_EQ(d->inspector()->EditorControl(), list);
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->itemText(i);
    EXPECT_EQ(names,
              QStringList({"UPC_A", "UPC_E", "EAN_8", "EAN_13", "Interleaved2of5", "Codabar", "Code11", "Code39",
                           "Code93", "Code128"}));
    EXPECT_EQ(list->currentText(), "EAN_13");
    d->Modified = false;
    list->setCurrentIndex(int(names.indexOf("Code128")));
    EXPECT_EQ(code->m_type, TStBarCode::bcCode128);
    EXPECT_TRUE(d->Modified);

    // A code its kind cannot carry is crossed out on the stage, as it prints;
    // before it has a code the barcode shows grey bars only.
    auto* fixed = qobject_cast<TStBarCode*>(d->stage()->placeCopy(*tmpl(*d, "Dpst_StBarCode"), detail(*d), {300, 0}));
    ASSERT_TRUE(fixed);
    // Paints the stage afresh on each call and counts nearly black pixels in the barcode's
    // rectangle. Fields written directly are thus seen without asking for a repaint. The limit of
    // 64 leaves out the grey of the sample bars.
    const auto black = [&] {
        const QImage stage = d->stage()->grab().toImage();
        const QRect r = stageRect(fixed);
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += qGray(stage.pixel(x, y)) < 64;
        return n;
    };
    fixed->m_code.clear();
    // Takes the selection off before counting, so that its marks do not count as part of the
    // barcode.
    d->stage()->clearSelection();
    EXPECT_EQ(black(), 0);
    fixed->m_code = "AB-12";
    EXPECT_GT(black(), 0) << "EAN-13 cannot carry letters: the stage shows it";
    d->Modified = false;
    d->close();
}

// The dark pixels of the stage inside a rectangle: their bounding box.
QRect inkOf(const QImage& image, const QRect& r)
{
    // Starts empty, and uniting an empty rectangle with a pixel gives that pixel, so no first case
    // is needed. If nothing dark is found, the result stays empty, which the caller tests. The
    // loops are cut to the image because a control may reach beyond it.
    QRect ink;
    for (int y = std::max(0, r.top()); y <= std::min(image.height() - 1, r.bottom()); ++y)
        for (int x = std::max(0, r.left()); x <= std::min(image.width() - 1, r.right()); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// Labels turned upwards or downwards lie on the stage as they print: turned,
// in the box the page gives them.
TEST_F(DesignerTest, TurnedLabelsLieTurnedOnTheStage)
{
    auto d = open();
    // The labels are tall once turned, so the band is made high enough to hold them.
    detail(*d)->m_height = 300;
    auto* upright =
        qobject_cast<TKvQrLabel*>(d->stage()->placeCopy(*tmpl(*d, "Dpst_TQRLabelDikey"), detail(*d), {10, 10}));
    ASSERT_TRUE(upright);
    upright->m_caption = "DIKEY YAZI";
    auto* downwards =
        qobject_cast<TKvQrLabel*>(d->stage()->placeCopy(*tmpl(*d, "Dpst_TQRLabelDikey"), detail(*d), {200, 10}));
    ASSERT_TRUE(downwards);
    // Goes through the setter, while the other label keeps the direction of its template; the two
    // cover both ways of turning.
    downwards->setDirection(TKvQrLabel::fldUpDown);
    downwards->m_caption = "ASAGI YAZI";
    d->stage()->clearSelection();
    const QImage stage = d->stage()->grab().toImage();
    for (TKvQrLabel* label : {upright, downwards}) {
        const QRect ink = inkOf(stage, stageRect(label));
        ASSERT_FALSE(ink.isEmpty()) << label->m_caption.toStdString();
        // Ten characters written flat would be much wider than high. Asking for more than twice as
        // high as wide settles the direction without depending on the exact font.
        EXPECT_GT(ink.height(), 2 * ink.width())
            << label->m_caption.toStdString() << " lies flat: " << ink.width() << "x" << ink.height();
    }
    // The page prints the upright label in the box the stage shows.
    PageEngine engine;
    // Taken before the pages are prepared, so that it is the size the stage has shown.
    const QSize shown(upright->m_width, upright->m_height);
    const Pages pages = engine.prepare({d->CurrentQuickRep});
    ASSERT_FALSE(pages.isEmpty());
    bool printed = false;
    for (const PageItem& item : pages.first().items)
        if (item.text == "DIKEY YAZI") {
            printed = true;
            EXPECT_EQ(item.rect.size().toSize(), shown);
            EXPECT_EQ(item.escapement, 900);
        }
    EXPECT_TRUE(printed);
    d->Modified = false;
    d->close();
}

// The inspector after an edit and after another selection: a font of its own
// shows "Parent Font" off at once; a barcode size typed in millimetres shows
// as typed; another control opens no editor on a row of the one before; the
// font dialog names the styles in Turkish.
TEST_F(DesignerTest, InspectorRowsShowWhatWasDone)
{
    auto d = open();
    auto* label = d->stage()->placeCopy(*tmpl(*d, "Dpst_TQRLabel"), detail(*d), {0, 0});
    auto* code = d->stage()->placeCopy(*tmpl(*d, "Dpst_StDbBarCode"), detail(*d), {300, 0});
    qobject_cast<TQRLabel*>(label)->m_fontName = "Arial";
    d->stage()->selectOnly(label);
    const auto valueOf = [&](const QString& label) {
        for (const InspectorRow& r : d->inspector()->rows())
            if (r.label == label)
                return r.value;
        return QString("(no row)");
    };
    EXPECT_EQ(valueOf("Parent Font"), "Var");
    ASSERT_TRUE(row(*d, "Font"));
    QStringList styles;
    QStringList boxes;
    d->RunDialog = [&](QDialog& dialog) {
        for (auto* view : dialog.findChildren<QListView*>())
            for (int i = 0; i < view->model()->rowCount(); ++i) {
                const QModelIndex index = view->model()->index(i, 0);
                auto* delegate = qobject_cast<QStyledItemDelegate*>(view->itemDelegateForIndex(index));
                // Reads the names as they are displayed: a translation may be made by the delegate
                // while the model keeps the English text. The line edits are read as well, because
                // they show the current style in a second place.
                styles << (delegate ? delegate->displayText(index.data(), QLocale()) : index.data().toString());
            }
        for (auto* box : dialog.findChildren<QLineEdit*>())
            boxes << box->text();
        auto& fonts = static_cast<QFontDialog&>(dialog);
        QFont f = fonts.currentFont();
        f.setPointSize(14);
        fonts.setCurrentFont(f);
        dialog.accept();
        return int(QDialog::Accepted);
    };
    d->inspector()->BtnEditBtnClick();
    EXPECT_EQ(valueOf("Parent Font"), "Yok");
    for (const char* english : {"Regular", "Bold", "Italic", "Bold Italic"}) {
        EXPECT_FALSE(styles.contains(english)) << english;
        EXPECT_FALSE(boxes.contains(english)) << english;
    }
    EXPECT_TRUE(styles.contains(QString::fromUtf8("Kalın"))) << styles.join(", ").toStdString();
    EXPECT_TRUE(styles.contains(QString::fromUtf8("Kalın İtalik"))) << styles.join(", ").toStdString();

    // The caption's editor is open; another control opens none.
    ASSERT_TRUE(row(*d, "Metin"));
    ASSERT_EQ(d->inspector()->EditorControl(), d->inspector()->Edit);
    d->stage()->selectOnly(code);
    // The open caption editor belongs to the label. Left open, it would write its text to the
    // barcode, so a change of selection has to close it and wait for a row to be chosen.
    EXPECT_EQ(d->inspector()->EditorControl(), nullptr);
    EXPECT_TRUE(d->inspector()->Edit->isHidden());
    EXPECT_TRUE(d->inspector()->CEdit->isHidden());
    EXPECT_TRUE(d->inspector()->rows().size() > 0);

    // A barcode height of 8 mm shows as 8 mm, also when selected again.
    const auto heightRow = [&] {
        d->inspector()->SelectRow(1);
        for (int i = 0; i < d->inspector()->RowCount(); ++i)
            if (d->inspector()->rows()[i].path == "Height") {
                d->inspector()->SelectRow(i + 1);
                return d->inspector()->currentRowData();
            }
        // The cast gives both returns of the lambda the same type, without which its return type
        // could not be deduced.
        return static_cast<const InspectorRow*>(nullptr);
    };
    ASSERT_TRUE(heightRow());
    d->inspector()->CEdit->setValue(8);
    d->inspector()->PropEditorChange(d->inspector()->CEdit);
    // Going to another control and back makes the inspector build its rows anew from the barcode.
    d->stage()->selectOnly(label);
    d->stage()->selectOnly(code);
    const InspectorRow* height = heightRow();
    ASSERT_TRUE(height);
    // 8 mm is 30.2 pixels on this page. Worked back from 30 whole pixels the row would show about
    // 7.93, so the typed millimetres have to be kept along with the size in pixels.
    EXPECT_EQ(height->value, "8.0000");
    EXPECT_DOUBLE_EQ(d->inspector()->CEdit->value(), 8.0);
    d->Modified = false;
    d->close();
}

// The service reaches the designer only through DesignerHook, so it need not know the form.
TEST_F(DesignerTest, ReportServiceOpensTheDesignerItIsHanded)
{
    const QString path = dir.filePath("servis.krd");
    QString seenFile;
    bool seenService = false;
    const auto closeWhenShown = [&] {
        // RaporTasarla() returns when the form is closed, so this must be queued before the call.
        // It notes what the form was given, then closes it; if no designer was visible, both
        // values keep their start and the checks fail.
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<TDizaynAnaF*>(w); d && d->isVisible()) {
                    seenFile = d->DesignFile;
                    seenService = d->ReportService == &service;
                    d->close();
                }
        });
    };
    // The service has no designer of its own: the program hands it down.
    service.RaporTasarla(path);
    // Without a hook the call comes back with no window opened.
    EXPECT_TRUE(seenFile.isEmpty());
    service.DesignerHook = designer::openDesigner;
    closeWhenShown();
    service.RaporTasarla(path);
    EXPECT_EQ(seenFile, path);
    EXPECT_TRUE(seenService);
}

TEST_F(DesignerTest, BosdmGivesAnEmptyTextDesign)
{
    auto d = open("bosdm.krd");
    EXPECT_TRUE(d->IsZReport());
    // The name only asks for the empty design and is not kept, so that saving asks for a real file
    // name.
    EXPECT_TRUE(d->DesignFile.isEmpty());
    ASSERT_TRUE(d->CurrentZReport);
    EXPECT_EQ(d->CurrentZReport->objectName(), "Report1");
}

TEST_F(DesignerTest, MissingFileKeepsItsNameForSave)
{
    const QString path = dir.filePath("yok.krd");
    auto d = open(path);
    EXPECT_EQ(d->DesignFile, path);
    ASSERT_TRUE(d->CurrentQuickRep);
    // Would turn up if Kaydet() asked for a name. The design already has one, though no such file
    // exists yet, and the save must create the file there.
    nextFile = "should-not-be-asked";
    ASSERT_TRUE(d->Kaydet());
    EXPECT_TRUE(QFile::exists(path));
}

} // namespace
} // namespace zv::reports::designer

#include "designer_test.moc"
