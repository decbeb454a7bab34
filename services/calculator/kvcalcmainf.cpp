#include "services/calculator/kvcalcmainf.h"

#include "ui_kvcalcmainf.h"

#include <QClipboard>
#include <QEventLoop>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QToolButton>

namespace zv::calculator {
namespace {

const QString kDigitalFont = QStringLiteral("Digital Readout");

bool ctrl(const QKeyEvent& key)
{
    return key.modifiers().testFlag(Qt::ControlModifier);
}

} // namespace

const QString TKvCalcMainF::kKapatmaSorusu = QStringLiteral("Hesap Makinesini kapatmak istediginizden eminmisiniz ?");

TKvCalcMainF::TKvCalcMainF(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint)
    , ui(std::make_unique<Ui::TKvCalcMainF>())
{
    ui->setupUi(this);
    setFocusPolicy(Qt::StrongFocus);
    m_digital = QFontDatabase::families().contains(kDigitalFont);
    ui->LabelTEXT->setFont(m_digital ? QFont(kDigitalFont, 22) : QFont(QStringLiteral("Arial"), 19));

    for (QToolButton* key : ui->PageTuslar->findChildren<QToolButton*>()) {
        key->installEventFilter(this);
        connect(key, &QToolButton::clicked, this, [this, key] { pictureKey(key); });
    }
    ui->LabelCAP->installEventFilter(this);
    ui->LabelTEXT->installEventFilter(this);
    connect(ui->BtnTamam, &QPushButton::clicked, this, [this] {
        m_soruCevabi = true;
        if (m_soru)
            m_soru->quit();
    });
    connect(ui->BtnIptal, &QPushButton::clicked, this, [this] {
        m_soruCevabi = false;
        if (m_soru)
            m_soru->quit();
    });
    m_hesap.sonucBildir = [this](const QString& value) {
        if (ClipBoardCopy)
            QGuiApplication::clipboard()->setText(value);
    };
    guncelle();
}

TKvCalcMainF::~TKvCalcMainF()
{
    if (m_soru)
        m_soru->quit();
}

void TKvCalcMainF::setCaption(const QString& caption)
{
    ui->LabelCAP->setText(caption.isEmpty() ? QStringLiteral("Hesap Makinesi") : caption);
}

QString TKvCalcMainF::ekranYazisi() const
{
    return ui->LabelTEXT->text();
}

bool TKvCalcMainF::soruAcik() const
{
    return ui->StackTuslar->currentWidget() == ui->PanelSoru;
}

void TKvCalcMainF::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    if (OnFormCevir) {
        general::FormKarakterCevir(this);
        OnFormCevir(this);
    }
    setFocus();
}

void TKvCalcMainF::guncelle()
{
    ui->LabelTEXT->setText(m_digital ? m_hesap.ekran() + u' ' : m_hesap.ekran());
    const QString tape = m_hesap.serit().join(u'\n');
    if (ui->MemoISLEM->toPlainText() != tape) {
        ui->MemoISLEM->setPlainText(tape);
        ui->MemoISLEM->moveCursor(QTextCursor::End);
    }
}

void TKvCalcMainF::esc()
{
    if (soruAcik()) {
        ui->BtnIptal->click();
        return;
    }
    if (m_hesap.ekran() != QStringLiteral("0")) {
        m_hesap.sifirla();
        guncelle();
        return;
    }
    kapatmayiDene();
}

bool TKvCalcMainF::tus(QKeyEvent& key)
{
    const QString text = key.text();
    const QChar ch = text.size() == 1 ? text.at(0) : QChar();
    const bool keypad = key.modifiers().testFlag(Qt::KeypadModifier);

    if (ctrl(key)) {
        if (m_hesap.mod() == Hesaplayici::Hata)
            return true;
        if (key.key() == Qt::Key_Plus || (keypad && ch == u'+'))
            m_hesap.hafizayaEkle();
        else if (key.key() == Qt::Key_Minus || (keypad && ch == u'-'))
            m_hesap.hafizadanCikar();
        else if (key.key() == Qt::Key_G)
            m_hesap.hafizayiGoster();
        else if (key.key() == Qt::Key_D)
            m_hesap.hafizayiSifirla();
        else if (key.key() == Qt::Key_0) {
            m_hesap.rakam(u'0');
            m_hesap.rakam(u'0');
        } else
            return false;
        if (key.key() == Qt::Key_D)
            ui->Label1->clear();
        else if (key.key() != Qt::Key_G && key.key() != Qt::Key_0)
            ui->Label1->setText(QStringLiteral("Memory"));
        return true;
    }
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_hesap.islem(u'=');
        return true;
    case Qt::Key_Backspace:
        m_hesap.geriSil();
        return true;
    case Qt::Key_Delete:
        if (key.modifiers().testFlag(Qt::ShiftModifier))
            m_hesap.sifirla();
        else
            m_hesap.sil();
        return true;
    default:
        break;
    }
    if (ch.isDigit() && ch.unicode() < 128)
        m_hesap.rakam(ch);
    else if (ch == u',' || ch == u'.')
        m_hesap.virgul();
    else if (ch == u'+' || ch == u'-' || ch == u'*' || ch == u'/' || ch == u'%')
        m_hesap.islem(ch);
    else if (ch == u'@')
        m_hesap.karekok();
    else
        return false;
    return true;
}

void TKvCalcMainF::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    if (event->key() == Qt::Key_Escape) {
        esc();
        return;
    }
    if (soruAcik())
        return;
    // Every key is the calculator's: the window's default button and its own
    // Esc handling never see them. A value that is not a number raises here.
    struct Refresh
    {
        TKvCalcMainF* form;
        ~Refresh() { form->guncelle(); }
    } refresh{this};
    tus(*event);
}

void TKvCalcMainF::pictureKey(QObject* button)
{
    const QString name = button->objectName();
    if (name.startsWith(QStringLiteral("BtnKapat"))) {
        kapatmayiDene();
        return;
    }
    struct Key
    {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
    };
    static const Key keys[] = {
        {"Btn00", Qt::Key_0, Qt::ControlModifier, "0"},
        {"BtnVirgul", Qt::Key_Comma, Qt::NoModifier, ","},
        {"BtnArti", Qt::Key_Plus, Qt::NoModifier, "+"},
        {"BtnEksi", Qt::Key_Minus, Qt::NoModifier, "-"},
        {"BtnCarpi", Qt::Key_Asterisk, Qt::NoModifier, "*"},
        {"BtnBolu", Qt::Key_Slash, Qt::NoModifier, "/"},
        {"BtnYuzde", Qt::Key_Percent, Qt::NoModifier, "%"},
        {"BtnKarekok", Qt::Key_At, Qt::NoModifier, "@"},
        {"BtnToplam", Qt::Key_Return, Qt::NoModifier, "\r"},
        {"BtnGeri", Qt::Key_Backspace, Qt::NoModifier, "\b"},
        {"BtnSil", Qt::Key_Delete, Qt::NoModifier, ""},
        {"BtnSifirla", Qt::Key_Delete, Qt::ShiftModifier, ""},
        {"BtnMArti", Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, "+"},
        {"BtnMEksi", Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, "-"},
        {"BtnMGoster", Qt::Key_G, Qt::ControlModifier, ""},
        {"BtnMSifirla", Qt::Key_D, Qt::ControlModifier, ""},
    };
    for (const Key& k : keys) {
        if (name == QLatin1String(k.name)) {
            QKeyEvent event(QEvent::KeyPress, k.key, k.modifiers, QString::fromLatin1(k.text));
            keyPressEvent(&event);
            return;
        }
    }
    if (name.size() == 4 && name.startsWith(QStringLiteral("Btn")) && name.at(3).isDigit()) {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_0 + name.at(3).digitValue(), Qt::NoModifier, name.right(1));
        keyPressEvent(&event);
    }
}

bool TKvCalcMainF::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ToolTip:
        // The keys' hints show in the hint line instead.
        return true;
    case QEvent::Enter:
        if (auto* key = qobject_cast<QToolButton*>(watched))
            ui->LabelHINT->setText(key->toolTip());
        break;
    case QEvent::Leave:
        if (qobject_cast<QToolButton*>(watched))
            ui->LabelHINT->clear();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
        if (watched == ui->LabelCAP || watched == ui->LabelTEXT) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (event->type() == QEvent::MouseButtonPress)
                mousePressEvent(mouse);
            else
                mouseMoveEvent(mouse);
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void TKvCalcMainF::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void TKvCalcMainF::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons().testFlag(Qt::LeftButton))
        move(event->globalPosition().toPoint() - m_dragOffset);
}

bool TKvCalcMainF::soruSor()
{
    ui->LabelSoru->setText(general::MesajCevir(kKapatmaSorusu, OnMesajCevir));
    ui->StackTuslar->setCurrentWidget(ui->PanelSoru);
    m_soruCevabi = false;
    const QPointer<TKvCalcMainF> self(this);
    QEventLoop loop;
    m_soru = &loop;
    loop.exec();
    if (!self)
        return false;
    m_soru = nullptr;
    ui->StackTuslar->setCurrentWidget(ui->PageTuslar);
    return m_soruCevabi;
}

void TKvCalcMainF::kapatmayiDene()
{
    if (soruAcik())
        return;
    if (!CloseDialog) {
        close();
        return;
    }
    const QPointer<TKvCalcMainF> self(this);
    if (soruSor() && self)
        close();
}

} // namespace zv::calculator
