#include "platform/widgets/panelcache.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLinearGradient>
#include <QLineEdit>
#include <QPainter>
#include <QPixmapCache>
#include <QSpinBox>
#include <QStyleFactory>
#include <QStyleOption>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zv::widgets {
namespace {

// The style the program runs on, counting the line-edit panels it is asked to
// draw.
class CountingStyle : public QProxyStyle
{
public:
    CountingStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element == PE_PanelLineEdit)
            ++panels;
        if (element == PE_FrameGroupBox)
            ++groupFrames;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    mutable int panels = 0;
    mutable int groupFrames = 0;
};

// How a panel is asked for: the edit's option changed, the painter set up.
struct Panel
{
    const QWidget* widget = nullptr;
    QStyleOptionFrame option;
    qreal ratio = 1;
    std::function<void(QPainter&)> painter = [](QPainter&) {};
};

// The panel drawn on a window-coloured picture, in the place its option gives.
QImage drawn(const QStyle& style, const Panel& panel)
{
    const QSize size = panel.option.rect.adjusted(0, 0, 8, 6).size();
    QImage image(size * panel.ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(panel.ratio);
    image.fill(QColor(0xEF, 0xEB, 0xE7));
    QPainter painter(&image);
    panel.painter(painter);
    style.drawPrimitive(QStyle::PE_PanelLineEdit, &panel.option, &painter, panel.widget);
    return image;
}

::testing::AssertionResult sameImage(const QImage& expected, const QImage& actual)
{
    if (expected.size() != actual.size())
        return ::testing::AssertionFailure() << "sizes differ";
    int differ = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            differ += expected.pixel(x, y) != actual.pixel(x, y);
    if (differ == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differ << " pixels differ";
}

class CachedPanels : public ::testing::Test
{
protected:
    CachedPanels()
    {
        QPixmapCache::clear();
        edit.setText(QStringLiteral("MÜŞTERİ ÇAĞRI"));
        edit.resize(edit.sizeHint().width() * 3, edit.sizeHint().height());
    }

    // The edit's panel as the edit itself asks for it, moved away from the
    // picture's corner.
    Panel panelOf(const QLineEdit& of) const
    {
        Panel panel;
        panel.widget = &of;
        panel.option.initFrom(&of);
        panel.option.rect = QRect(QPoint(3, 2), edit.size());
        panel.option.lineWidth = of.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel.option, &of);
        return panel;
    }

    const std::unique_ptr<QStyle> plain{QStyleFactory::create(QStringLiteral("Fusion"))};
    CountingStyle* counting = new CountingStyle;
    // Owns the counting style.
    CachedPanelsStyle cached{counting};
    QLineEdit edit;
};

TEST_F(CachedPanels, CopiesLookAsDrawnAndAreMadeOnceWhereACopyIsExact)
{
    QSpinBox spin;
    const auto withBase = [](const QBrush& brush) {
        return [brush](Panel& p) { p.option.palette.setBrush(QPalette::Base, brush); };
    };
    QLinearGradient gradient(0, 0, 0, 20);
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, Qt::gray);
    const struct
    {
        const char* name;
        std::function<void(Panel&)> change;
        bool copied;
    } cases[] = {
        {"plain", [](Panel&) {}, true},
        {"with the focus", [](Panel& p) { p.option.state |= QStyle::State_HasFocus; }, true},
        {"read-only", [](Panel& p) { p.option.state |= QStyle::State_ReadOnly; }, true},
        {"disabled",
         [](Panel& p) {
             p.option.state &= ~QStyle::State_Enabled;
             p.option.palette.setCurrentColorGroup(QPalette::Disabled);
         },
         true},
        {"light green", withBase(QColor(0xCC, 0xFF, 0xCC)), true},
        {"right to left", [](Panel& p) { p.option.direction = Qt::RightToLeft; }, true},
        {"twice the pixels", [](Panel& p) { p.ratio = 2; }, true},
        {"one and a half pixels", [](Panel& p) { p.ratio = 1.5; }, false},
        {"moved by half a pixel", [](Panel& p) { p.painter = [](QPainter& on) { on.translate(0.5, 0); }; }, false},
        {"scaled", [](Panel& p) { p.painter = [](QPainter& on) { on.scale(1.5, 1); }; }, false},
        {"smoothing scaled pictures",
         [](Panel& p) { p.painter = [](QPainter& on) { on.setRenderHint(QPainter::SmoothPixmapTransform); }; }, true},
        {"half opaque", [](Panel& p) { p.painter = [](QPainter& on) { on.setOpacity(0.5); }; }, false},
        {"gradient", withBase(gradient), false},
        {"larger than a copy is kept",
         [](Panel& p) { p.option.rect.setSize(p.option.rect.size().expandedTo(QSize(1200, 400))); }, false},
        {"inside a spin box", [&spin](Panel& p) { p.widget = spin.findChild<QLineEdit*>(); }, false},
        {"no widget", [](Panel& p) { p.widget = nullptr; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QPixmapCache::clear();
        counting->panels = 0;
        Panel panel = panelOf(edit);
        c.change(panel);
        const QImage expected = drawn(*plain, panel);
        EXPECT_TRUE(sameImage(expected, drawn(cached, panel)));
        EXPECT_TRUE(sameImage(expected, drawn(cached, panel)));
        EXPECT_EQ(counting->panels, c.copied ? 1 : 2);
    }
}

TEST_F(CachedPanels, AnotherLookIsDrawnAfreshNotCopiedFromAnEarlierOne)
{
    const Panel first = panelOf(edit);
    ASSERT_TRUE(sameImage(drawn(*plain, first), drawn(cached, first)));
    const struct
    {
        const char* name;
        std::function<void(Panel&)> change;
    } looks[] = {
        {"another colour", [](Panel& p) { p.option.palette.setColor(QPalette::Base, QColor(0xCC, 0xFF, 0xCC)); }},
        {"the focus", [](Panel& p) { p.option.state |= QStyle::State_HasFocus; }},
        {"wider", [](Panel& p) { p.option.rect.setWidth(p.option.rect.width() + 40); }},
        {"another frame colour", [](Panel& p) { p.option.palette.setColor(QPalette::Window, Qt::darkBlue); }},
        {"another painter",
         [](Panel& p) { p.painter = [](QPainter& on) { on.setRenderHint(QPainter::Antialiasing); }; }},
        {"another place", [](Panel& p) { p.option.rect.translate(4, 1); }},
    };
    for (const auto& look : looks) {
        SCOPED_TRACE(look.name);
        Panel panel = first;
        look.change(panel);
        EXPECT_TRUE(sameImage(drawn(*plain, panel), drawn(cached, panel)));
    }
    // The first look and each new one drawn; a new place is the same look,
    // copied.
    EXPECT_EQ(counting->panels, 1 + int(std::size(looks)) - 1);
}

TEST_F(CachedPanels, AnEditPaintsAsWithThePlainStyle)
{
    // The whole edit, text and all, on its window, in the plain style and in
    // the cached one.
    const auto picture = [this](QStyle* style) {
        QWidget window;
        window.setStyle(style);
        auto* shown = new QLineEdit(edit.text(), &window);
        shown->setStyle(style);
        shown->setGeometry(QRect(QPoint(4, 4), edit.size()));
        window.resize(edit.width() + 8, edit.height() + 8);
        return window.grab().toImage();
    };
    EXPECT_TRUE(sameImage(picture(plain.get()), picture(&cached)));
    EXPECT_GE(counting->panels, 1);
}

TEST_F(CachedPanels, GroupBoxesPaintAsWithThePlainStyleAndTheirFramesAreDrawnOnce)
{
    const struct
    {
        const char* name;
        std::function<void(QGroupBox&)> set;
    } boxes[] = {
        {"titled", [](QGroupBox& b) { b.setTitle(QStringLiteral(" Toplam ")); }},
        {"untitled", [](QGroupBox&) {}},
        {"disabled",
         [](QGroupBox& b) {
             b.setTitle(QStringLiteral("Toplam Tutar"));
             b.setEnabled(false);
         }},
        {"checkable, ticked",
         [](QGroupBox& b) {
             b.setTitle(QStringLiteral("Ödeme"));
             b.setCheckable(true);
         }},
        {"checkable, not ticked",
         [](QGroupBox& b) {
             b.setTitle(QStringLiteral("Ödeme"));
             b.setCheckable(true);
             b.setChecked(false);
         }},
        {"flat",
         [](QGroupBox& b) {
             b.setTitle(QStringLiteral("Son İşlemler"));
             b.setFlat(true);
         }},
        {"right to left",
         [](QGroupBox& b) {
             b.setTitle(QStringLiteral("Toplamlar"));
             b.setLayoutDirection(Qt::RightToLeft);
         }},
    };
    for (const auto& look : boxes) {
        SCOPED_TRACE(look.name);
        QPixmapCache::clear();
        counting->groupFrames = 0;
        const auto picture = [this, &look](QStyle* style) {
            QGroupBox box;
            box.setStyle(style);
            look.set(box);
            box.resize(edit.width() + 20, edit.height() * 4);
            return box.grab().toImage();
        };
        const QImage expected = picture(plain.get());
        EXPECT_TRUE(sameImage(expected, picture(&cached)));
        EXPECT_TRUE(sameImage(expected, picture(&cached)));
        EXPECT_EQ(counting->groupFrames, 1);
    }
}

} // namespace
} // namespace zv::widgets
