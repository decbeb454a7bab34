#include "reports/design/krdfile.h"
#include "reports/model/barcodes.h"
#include "reports/model/kvcontrols.h"
#include "reports/model/papers.h"
#include "reports/model/quickrep.h"
#include "reports/model/zreport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "tests/support/children.h"
#include "tests/support/filebytes.h"

namespace zv::reports {
namespace {

using zv::test::add;

// A graphical page with every band kind the run uses, an invoice page, a
// barcode, and a text page behind the design-kind marker.
QList<ReportComponent*> sampleDesign(QObject* stage)
{
    auto* rep = add<TQuickRep>(stage, "Report1");
    rep->m_hint = "HAREKETBASLANGIC=60\r\nHAREKETALANIYUKSEKLIK=150\r\nHAREKETSAYISI=15";
    rep->m_paperSize = TQuickRep::Custom;
    rep->m_pageWidth = 120;
    rep->m_pageLength = 240;
    auto* title = add<TQRBand>(rep, "Baslik");
    title->m_height = 60;
    auto* caption = add<TQRLabel>(title, "LabelBaslik");
    caption->m_caption = QString::fromUtf8("İşlem Makbuzu");
    caption->m_fontStyle = FontStyles::fsBold | FontStyles::fsUnderline;
    caption->m_alignment = TextAlign::taCenter;
    caption->m_color = 0xC0C0C0;
    auto* detail = add<TQRBand>(rep, "Detay");
    detail->m_bandType = TQRBand::rbDetail;
    detail->m_beforePrint = "NormalDetailBandBeforePrint";
    auto* amount = add<TQRDBText>(detail, "DBTextTutar");
    amount->m_hint = "GRUPADI=ISLEMLER\r\nDATASET=ISLEMMAKBUZU\r\nDATAFIELD=TUTAR";
    amount->m_mask = "#,##0.00";
    amount->m_tag = -2;
    auto* vertical = add<TKvQrLabel>(detail, "Dikey");
    vertical->setDirection(TKvQrLabel::fldDownUp);
    auto* code = add<TStDbBarCode>(detail, "Barkod");
    code->m_hint = "DATASET=ISLEMMAKBUZU\r\nDATAFIELD=ABONENO";
    code->m_type = TStBarCode::bcCode128;
    auto* sub = add<TQRSubDetail>(rep, "AltDetay");
    sub->m_master = rep;
    sub->m_headerBand = title;
    auto* memo = add<TQRMemo>(sub, "Not");
    memo->m_lines = {"bir", QString::fromUtf8("iki şey")};
    auto* image = add<TQRImage>(sub, "Logo");
    image->m_picture = QByteArray("\x89PNG fake", 9);

    auto* marker = add<TCheckBox>(stage, "CheckZReport");
    marker->m_checked = true;
    auto* text = add<TZReport>(stage, "Report2");
    text->m_width = 160;
    auto* zdetail = add<TZRBand>(text, "ZDetay");
    auto* zlabel = add<TZRLabel>(zdetail, "ZTutar");
    zlabel->m_caption = "TUTAR";
    zlabel->m_fontStyles = TextStyles::zfsBold | TextStyles::zfsCondensed;
    add<TZRTotalLabel>(add<TZRBand>(text, "ZToplam"), "ZToplamTutar")->m_left = 40;
    return {rep, marker, text};
}

TEST(DesignFile, WritesReadsAndWritesBackTheSameBytes)
{
    QObject stage;
    const QByteArray bytes = saveDesign(sampleDesign(&stage));
    ASSERT_TRUE(bytes.startsWith("TPF0"));
    EXPECT_TRUE(bytes.endsWith(QByteArray(3, '\0')));

    QObject other;
    const QList<ReportComponent*> read = loadDesign(bytes, &other);
    ASSERT_EQ(read.size(), 3);
    EXPECT_EQ(saveDesign(read), bytes);

    auto* rep = qobject_cast<TQuickRep*>(read[0]);
    ASSERT_NE(rep, nullptr);
    EXPECT_EQ(rep->hintValue("HAREKETSAYISI"), "15");
    EXPECT_EQ(rep->m_paperSize, TQuickRep::Custom);
    EXPECT_DOUBLE_EQ(rep->m_pageLength, 240.0);
    auto* caption = rep->findChild<TQRLabel*>("LabelBaslik");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->m_caption, QString::fromUtf8("İşlem Makbuzu"));
    EXPECT_EQ(caption->m_fontStyle, FontStyles::fsBold | FontStyles::fsUnderline);
    EXPECT_EQ(caption->m_alignment, TextAlign::taCenter);
    EXPECT_EQ(caption->m_color, 0xC0C0C0);
    auto* amount = rep->findChild<TQRDBText*>("DBTextTutar");
    EXPECT_EQ(amount->m_tag, -2);
    EXPECT_EQ(amount->m_mask, "#,##0.00");
    EXPECT_EQ(rep->findChild<TQRBand*>("Detay")->m_beforePrint, "NormalDetailBandBeforePrint");
    auto* vertical = rep->findChild<TKvQrLabel*>("Dikey");
    EXPECT_EQ(vertical->direction(), TKvQrLabel::fldDownUp);
    EXPECT_EQ(vertical->m_escapment, 900);
    EXPECT_EQ(rep->findChild<TStDbBarCode*>("Barkod")->m_type, TStBarCode::bcCode128);
    auto* sub = rep->findChild<TQRSubDetail*>("AltDetay");
    EXPECT_EQ(sub->m_master, rep);
    EXPECT_EQ(sub->m_headerBand, rep->findChild<TQRBand*>("Baslik"));
    EXPECT_EQ(rep->findChild<TQRMemo*>("Not")->m_lines.value(1), QString::fromUtf8("iki şey"));
    EXPECT_EQ(qobject_cast<TCheckBox*>(read[1])->m_checked, true);
    auto* zlabel = read[2]->findChild<TZRLabel*>("ZTutar");
    EXPECT_EQ(zlabel->m_fontStyles, TextStyles::zfsBold | TextStyles::zfsCondensed);
    EXPECT_EQ(qobject_cast<TZReport*>(read[2])->m_width, 160);
}

TEST(DesignFile, KeepsUnknownClassesAndPropertiesAndTheirOrder)
{
    // A label whose properties stand in another order than ours, with one
    // property and one child of a class this program does not know.
    stream::Component label;
    label.className = "TQRLabel";
    label.name = "L";
    label.properties = {{"Caption", stream::Value::fromString("x")},
                        {"Frame.Style", stream::Value::fromIdent("psDot")},
                        {"Left", stream::Value::fromInteger(300)},
                        {"Color", stream::Value::fromIdent("clWhite")},
                        {"Top", stream::Value::fromInteger(8)},
                        {"Width", stream::Value::fromString("genis")},
                        {"OnPrint", stream::Value::fromIdent("BilinmeyenYordam")}};
    stream::Component band;
    band.className = "TQRBand";
    band.name = "B";
    band.properties = {{"Height", stream::Value::fromInteger(40)}};
    band.children.push_back(label);
    stream::Component gadget;
    gadget.className = "TSomeGadget";
    gadget.name = "G";
    gadget.properties = {{"Size", stream::Value::fromExtended(1.25)}};
    band.children.push_back(gadget);
    stream::Component rep;
    rep.className = "TQuickRep";
    rep.name = "R";
    rep.flags = 0xF1;
    rep.children.push_back(band);
    const QByteArray bytes = stream::writeComponent(rep) + QByteArray(1, '\0');

    QObject stage;
    const QList<ReportComponent*> read = loadDesign(bytes, &stage);
    auto* l = read[0]->findChild<TQRLabel*>("L");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->m_left, 300);
    EXPECT_EQ(l->m_width, 65); // a text where a number belongs is not applied
    EXPECT_EQ(l->m_onPrint, "BilinmeyenYordam");
    EXPECT_EQ(saveDesign(read), bytes);

    // A changed value is written in its place; the rest stays as it was.
    l->m_left = 12;
    QObject again;
    const QList<ReportComponent*> changed = loadDesign(saveDesign(read), &again);
    EXPECT_EQ(changed[0]->findChild<TQRLabel*>("L")->m_left, 12);
    EXPECT_EQ(changed[0]->findChild<TQRLabel*>("L")->source().properties[1].name, "Frame.Style");
    EXPECT_EQ(changed[0]->findChild<TUnknownComponent*>("G")->designClassName(), "TSomeGadget");
}

// The value a component's stream holds for a property, or a Null value.
stream::Value streamValue(const ReportComponent& c, const QString& name)
{
    const stream::Component s = componentToStream(c);
    const stream::Property* p = s.find(name);
    return p ? p->value : stream::Value();
}

TEST(DesignFile, FramesStylesMarginsAndGuardBarsGoThroughTheFile)
{
    QObject stage;
    auto* rep = add<TQuickRep>(&stage, "Report1");
    rep->setPaperSize(TQuickRep::A3);
    rep->m_columns = 3;
    rep->m_columnSpace = 2.5;
    rep->m_frameDrawLeft = true;
    auto* band = add<TQRBand>(rep, "Detay");
    band->m_frameDrawBottom = true;
    band->m_frameColor = 0x0000FF;
    auto* shape = add<TQRShape>(band, "Sekil");
    shape->m_shape = TQRShape::qrsTopAndBottom;
    shape->m_brushStyle = BrushStyles::bsDiagCross;
    shape->m_penStyle = PenStyles::psDashDot;
    auto* label = add<TQRLabel>(band, "Etiket");
    label->m_frameDrawTop = label->m_frameDrawRight = true;
    label->m_frameWidth = 3;
    auto* code = add<TStBarCode>(band, "Barkod");
    code->m_tallGuardBars = true;
    code->m_guardHeight = 7;
    code->m_fontCharset = TurkishCharset;
    auto* text = add<TZReport>(&stage, "Report2");
    text->m_marginLeft = 2;
    text->m_marginTop = 1;
    text->m_marginRight = 3;
    text->m_marginBottom = 4;
    auto* zband = add<TZRBand>(text, "ZDetay");
    auto* zlabel = add<TZRLabel>(zband, "ZEtiket");
    zlabel->m_frameBottom = 2;
    auto* zsys = add<TZRSystemLabel>(zband, "ZSistem");
    zsys->m_kind = TZRSystemLabel::zsDetailCount;

    // The names and values as the design file holds them.
    EXPECT_EQ(streamValue(*rep, "Page.PaperSize").text, "A3");
    EXPECT_DOUBLE_EQ(streamValue(*rep, "Page.Length").real(), 420.0);
    EXPECT_DOUBLE_EQ(streamValue(*rep, "Page.ColumnSpace").real(), 2.5);
    EXPECT_TRUE(streamValue(*rep, "Frame.DrawLeft").toBool());
    EXPECT_EQ(streamValue(*shape, "Brush.Style").text, "bsDiagCross");
    EXPECT_EQ(streamValue(*shape, "Pen.Style").text, "psDashDot");
    EXPECT_EQ(streamValue(*shape, "Shape").text, "qrsTopAndBottom");
    EXPECT_EQ(streamValue(*label, "Frame.Width").integer, 3);
    EXPECT_EQ(streamValue(*label, "Frame.DrawBottom").type, stream::ValueType::Null); // default: not written
    EXPECT_EQ(streamValue(*code, "GuardHeight").integer, 7);
    EXPECT_TRUE(streamValue(*code, "TallGuardBars").toBool());
    EXPECT_EQ(streamValue(*code, "Font.Charset").text, "TURKISH_CHARSET");
    EXPECT_EQ(streamValue(*text, "Margins.Bottom").integer, 4);
    EXPECT_EQ(streamValue(*zlabel, "Frame.Bottom").integer, 2);
    EXPECT_EQ(streamValue(*zsys, "DataKind").text, "zsDetailCount");

    const QByteArray bytes = saveDesign({rep, text});
    QObject other;
    const QList<ReportComponent*> read = loadDesign(bytes, &other);
    EXPECT_EQ(saveDesign(read), bytes);
    auto* r = qobject_cast<TQuickRep*>(read[0]);
    EXPECT_EQ(r->m_paperSize, TQuickRep::A3);
    EXPECT_DOUBLE_EQ(r->m_pageWidth, 297.0);
    EXPECT_DOUBLE_EQ(r->m_columnSpace, 2.5);
    EXPECT_TRUE(r->frame().drawLeft);
    EXPECT_EQ(r->findChild<TQRBand*>("Detay")->frame().color, 0x0000FF);
    auto* s = r->findChild<TQRShape*>("Sekil");
    EXPECT_EQ(s->m_brushStyle, BrushStyles::bsDiagCross);
    EXPECT_EQ(s->m_penStyle, PenStyles::psDashDot);
    const QRFrame f = r->findChild<TQRLabel*>("Etiket")->frame();
    EXPECT_TRUE(f.drawTop && f.drawRight && !f.drawBottom && !f.drawLeft);
    EXPECT_EQ(f.width, 3);
    EXPECT_EQ(r->findChild<TStBarCode*>("Barkod")->m_guardHeight, 7);
    EXPECT_EQ(r->findChild<TStBarCode*>("Barkod")->m_fontCharset, TurkishCharset);
    auto* t = qobject_cast<TZReport*>(read[1]);
    EXPECT_EQ(QList<int>({t->m_marginLeft, t->m_marginTop, t->m_marginRight, t->m_marginBottom}),
              QList<int>({2, 1, 3, 4}));
    EXPECT_EQ(t->findChild<TZRLabel*>("ZEtiket")->m_frameBottom, 2);
    EXPECT_EQ(t->findChild<TZRSystemLabel*>("ZSistem")->m_kind, TZRSystemLabel::zsDetailCount);
}

TEST(Paper, SeventyNamesInTheirOrderWithTheirSizes)
{
    const QStringList names = paperNames();
    ASSERT_EQ(names.size(), 70);
    EXPECT_EQ(names.first(), "Default");
    EXPECT_EQ(names[9], "A4");
    EXPECT_EQ(names.last(), "Custom");
    struct Case
    {
        TQuickRep::PaperKind paper;
        double width;
        double length;
    };
    for (const Case& k :
         {Case{TQuickRep::Letter, 215.9, 279.4}, Case{TQuickRep::Legal, 215.9, 355.6}, Case{TQuickRep::A3, 297, 420},
          Case{TQuickRep::A5, 148, 210}, Case{TQuickRep::B5, 182, 257}, Case{TQuickRep::EnvDL, 110, 220},
          Case{TQuickRep::FanfoldUS, 377.825, 279.4}, Case{TQuickRep::A2, 420, 594}}) {
        EXPECT_NEAR(paperSizeMm(k.paper).width, k.width, 1e-9) << names[k.paper].toStdString();
        EXPECT_NEAR(paperSizeMm(k.paper).length, k.length, 1e-9) << names[k.paper].toStdString();
    }
    // Every standard size is upright or wider (ledger, fanfold); the page's own
    // size stands for "Default", "Custom" and the reserved numbers.
    for (int i = 0; i < 70; ++i)
        EXPECT_EQ(paperSizeMm(TQuickRep::PaperKind(i)).known(),
                  names[i] != "Default" && names[i] != "Custom" && !names[i].startsWith("Reserved"))
            << names[i].toStdString();

    TQuickRep page;
    page.setPaperSize(TQuickRep::Letter);
    EXPECT_DOUBLE_EQ(page.m_pageLength, 279.4);
    page.m_orientation = TQuickRep::poLandscape;
    EXPECT_DOUBLE_EQ(page.paperWidthMm(), 279.4);
    // A length of another size is a custom paper, kept as typed.
    page.setPageLength(300);
    EXPECT_EQ(page.m_paperSize, TQuickRep::Custom);
    EXPECT_DOUBLE_EQ(page.paperWidthMm(), 300);
    page.setPaperSize(TQuickRep::A4);
    page.setPageWidth(210);
    EXPECT_EQ(page.m_paperSize, TQuickRep::A4);
}

TEST(DesignFile, RefusesTruncatedAndForeignFilesAndChangesNothing)
{
    QObject source;
    const QByteArray bytes = saveDesign(sampleDesign(&source));
    QObject stage;
    loadDesign(bytes, &stage);
    const int before = int(stage.findChildren<ReportComponent*>().size());
    for (const QByteArray& bad : {bytes.left(bytes.size() / 2), bytes.left(bytes.size() - 2), bytes.left(4),
                                  QByteArray("[def]rapor.krd|x\r\n"), QByteArray(), bytes + "x"}) {
        try {
            loadDesign(bad, &stage, "/tmp/bozuk.krd");
            ADD_FAILURE() << "accepted " << bad.size() << " bytes";
        } catch (const DesignError& e) {
            EXPECT_TRUE(e.message().startsWith("/tmp/bozuk.krd bir rapor tasarımı değil"));
        }
        EXPECT_EQ(stage.findChildren<ReportComponent*>().size(), before);
    }
    try {
        readDesignFile("/nonexistent/x.krd", &stage);
        ADD_FAILURE();
    } catch (const DesignError& e) {
        EXPECT_EQ(e.message(), "/nonexistent/x.krd can not be read");
    }
}

TEST(DesignFile, WritesFilesWhole)
{
    QTemporaryDir dir;
    QObject stage;
    const QString path = dir.filePath("Test.krd");
    writeDesignFile(path, sampleDesign(&stage));
    QObject read;
    EXPECT_EQ(readDesignFile(path, &read).size(), 3);
    EXPECT_EQ(zv::test::readFileBytes(path), saveDesign(stageComponents(&read)));
}

TEST(KvQrLabel, DirectionSetsEscapementAndSwapsAnAutoSizedLabel)
{
    TKvQrLabel label;
    label.m_width = 105;
    label.m_height = 25;
    label.setDirection(TKvQrLabel::fldDownUp);
    EXPECT_EQ(label.m_escapment, 900);
    EXPECT_EQ(label.m_width, 25);
    EXPECT_EQ(label.m_height, 105);
    label.setDirection(TKvQrLabel::fldUpDown);
    EXPECT_EQ(label.m_escapment, -900);
    EXPECT_EQ(label.m_width, 25);
    label.setDirection(TKvQrLabel::fldRightLeft);
    EXPECT_EQ(label.m_escapment, -1800);
    EXPECT_EQ(label.m_width, 105);
    label.m_autoSize = false;
    label.setDirection(TKvQrLabel::fldDownUp);
    EXPECT_EQ(label.m_width, 105);

    // Start points of the table for a 100 x 40 control and a 30 x 10 extent.
    label.m_width = 100;
    label.m_height = 40;
    struct Case
    {
        TKvQrLabel::LabelDir dir;
        TextAlign::Alignment align;
        QPoint at;
    };
    for (const Case& k : {Case{TKvQrLabel::fldLeftRight, TextAlign::taRightJustify, {70, 0}},
                          Case{TKvQrLabel::fldRightLeft, TextAlign::taCenter, {65, 10}},
                          Case{TKvQrLabel::fldUpDown, TextAlign::taLeftJustify, {10, 1}},
                          Case{TKvQrLabel::fldDownUp, TextAlign::taLeftJustify, {0, 38}},
                          Case{TKvQrLabel::fldDownUp, TextAlign::taRightJustify, {0, 26}}}) {
        label.setDirection(k.dir);
        label.m_alignment = k.align;
        EXPECT_EQ(label.startPoint(30, 10), k.at) << int(k.dir) << " " << int(k.align);
    }
}

TEST(KvQrDBText, DataFieldBecomesTheCaption)
{
    TKvQrDBText text;
    text.setDataField("ABONENO");
    EXPECT_EQ(text.m_caption, "ABONENO");
    text.m_caption = "x";
    text.setDataField("ABONENO");
    EXPECT_EQ(text.m_caption, "x");
    EXPECT_EQ(text.printCaption(), "x"); // no data set: the last caption
}

} // namespace
} // namespace zv::reports
