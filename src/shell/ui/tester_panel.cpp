/*
 * Builds the tester's controls and passes what the operator types, chooses or clicks to the
 * TesterSession, which holds the state. A handler copies the edited text into the session's Fields
 * or calls the session's own method, then Render writes the resulting state back over the
 * controls. Typing in SendEdit is the exception: it reaches the session without a Render. The
 * field edits and the command choice also end with a look at ConversionError, which may put up a
 * message. The session and the message sink are held by reference and must outlive the panel.
 */
#include "shell/ui/tester_panel.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "link/catalogue.h"
#include "platform/widgets/hex_entry.h"
#include "platform/widgets/text.h"
#include "shell/tester_panel_view.h"
#include "shell/ui/apply_control_states.h"

namespace korvex::shell {

using platform::FromQt;
using platform::ToQt;

TesterPanel::TesterPanel(TesterSession& session, platform::MessageSink& messages, QWidget* parent)
    : QGroupBox(ToQt(KX_TR("单一指令测试 (十六进制格式)")), parent),
      m_session(session),
      m_messages(messages) {
    setObjectName("TESTPL");
    auto* grid = new QGridLayout(this);
    int row = 0;
    // Places the label in column 0 of the current row but leaves row alone; the field that goes
    // beside it advances the counter.
    auto label = [this, grid, &row](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        grid->addWidget(l, row, 0);
        return l;
    };

    label("Label1", ToQt(KX_TR("通讯地址")));
    m_station = HexEdit("SCOMAddr", 2);
    grid->addWidget(m_station, row++, 1, Qt::AlignLeft);

    label("Label2", ToQt(KX_TR("通讯指令")));
    m_command = new QComboBox(this);
    m_command->setObjectName("SCmdBox");
    for (std::string_view item : kTesterCommandTexts) m_command->addItem(ToQt(item));
    grid->addWidget(m_command, row, 1);
    // UserCmd covers the text of the command list and leaves its drop-down button free, so the
    // operator can still choose another command.
    m_userCmd = HexEdit("UserCmd", 2);
    m_userCmd->setText(ToQt(m_session.Fields.UserCmd));
    grid->addWidget(m_userCmd, row++, 1, Qt::AlignLeft | Qt::AlignVCenter);
    m_userCmd->raise();

    label("Label3", ToQt(KX_TR("功能地址")));
    m_register = HexEdit("SFunc", 4);
    grid->addWidget(m_register, row++, 1, Qt::AlignLeft);

    label("DataLenLb", {});
    m_dataLen = HexEdit("SDataLen", 4);
    grid->addWidget(m_dataLen, row++, 1, Qt::AlignLeft);

    auto* words = new QGroupBox(ToQt(KX_TR("多笔资料内容")), this);
    words->setObjectName("MutiWrBox");
    auto* wordGrid = new QGridLayout(words);
    // The object names count from 1 while the index counts from 0: i = 5 is Edit6, in row 1 of the
    // right column, and reports its text as word 5.
    for (int i = 0; i < 8; ++i) {
        QLineEdit* e = HexEdit(QString("Edit%1").arg(i + 1), 4, words);
        // Words 1-4 down the left column, 5-8 down the right one.
        wordGrid->addWidget(e, i % 4, i / 4);
        m_words[static_cast<std::size_t>(i)] = e;
        connect(e, &QLineEdit::textEdited, this,
                [this, i](const QString& text) { Edit1Change(i, text); });
    }
    grid->addWidget(words, row++, 0, 1, 2);

    label("Label4", ToQt(KX_TR("LRC检查码")));
    auto* chkSum = new QLineEdit(this);
    chkSum->setObjectName("SChkSum");
    chkSum->setReadOnly(true);
    grid->addWidget(chkSum, row++, 1, Qt::AlignLeft);

    auto* sendEdit = new QLineEdit(this);
    sendEdit->setObjectName("SendEdit");
    platform::ForceUpperCase(*sendEdit);
    grid->addWidget(sendEdit, row++, 0, 1, 2);
    // textEdited fires for the operator's typing and not for setText, so a Render that rewrites a
    // field does not come back here as an edit.
    connect(sendEdit, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_session.SetSendEdit(FromQt(text)); });

    auto* rcvEdit = new QLineEdit(this);
    rcvEdit->setObjectName("RcvEdit");
    rcvEdit->setReadOnly(true);
    grid->addWidget(rcvEdit, row++, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    auto button = [this, buttons](const char* name, const QString& text, auto handler) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, handler);
    };
    button("SendBt", ToQt(KX_TR("传送")), [this] { SendBtClick(); });
    button("RSendBt", ToQt(link::msg::CaptionRepeatSend), [this] { RSendBtClick(); });
    button("SClearBt", ToQt(KX_TR("清除")), [this] { SClearBtClick(); });
    button("SExitBt", ToQt(KX_TR("关闭本窗口")), [this] { SExitBtClick(); });
    grid->addLayout(buttons, row++, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    // An empty Command gives index -1, which leaves the list with nothing chosen. activated,
    // connected next, reports the operator's choices only, so setting the index from code does not
    // call SCmdBoxSelect.
    m_command->setCurrentIndex(
        m_session.Fields.Command ? static_cast<int>(*m_session.Fields.Command) : -1);
    connect(m_command, &QComboBox::activated, this, [this](int index) { SCmdBoxSelect(index); });
    for (QLineEdit* e : {m_station, m_userCmd, m_register, m_dataLen})
        connect(e, &QLineEdit::textEdited, this, [this] { SCOMAddrChange(); });

    // FitWidthsToFont uses m_chkSum as well, so it has to be set before that call.
    m_chkSum = chkSum;
    FitWidthsToFont();
    Render();
}

void TesterPanel::FitWidthsToFont() {
    const int hexWidth = fontMetrics().horizontalAdvance("WWWWWW");
    for (QLineEdit* e : {m_station, m_userCmd, m_register, m_dataLen, m_chkSum})
        e->setFixedWidth(hexWidth);
    m_command->setMinimumWidth(hexWidth * 3);
    // Room for the longest frame, eight data words and the checksum, in one line.
    setMinimumWidth(fontMetrics().horizontalAdvance(QString(56, 'D')));
}

void TesterPanel::changeEvent(QEvent* event) {
    QGroupBox::changeEvent(event);
    // The main window scales its fonts with its height; the fields grow with them.
    if (event->type() == QEvent::FontChange) FitWidthsToFont();
}

// With no parent given the field belongs to the panel itself; the data words pass their group box
// instead.
QLineEdit* TesterPanel::HexEdit(const QString& name, int maxLength, QWidget* parent) {
    auto* e = new QLineEdit(parent ? parent : this);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    platform::ForceUpperCase(*e);
    return e;
}

// The index becomes a TesterCommand by plain cast, so the enumerators must keep the order of
// kTesterCommandTexts, from which the list was filled. -1, or a number past the table, becomes an
// empty command.
void TesterPanel::SCmdBoxSelect(int index) {
    std::optional<TesterCommand> command;
    if (index >= 0 && index < static_cast<int>(kTesterCommandTexts.size()))
        command = static_cast<TesterCommand>(index);
    m_session.SCmdBoxSelect(command);
    Render();
    ShowConversionError();
}

// Shared by the four single fields: whichever was edited, all four are copied, so FieldsChanged
// works on the texts as they stand together on the panel.
void TesterPanel::SCOMAddrChange() {
    TesterFields& f = m_session.Fields;
    f.Station = FromQt(m_station->text());
    f.UserCmd = FromQt(m_userCmd->text());
    f.Register = FromQt(m_register->text());
    f.DataLen = FromQt(m_dataLen->text());
    m_session.FieldsChanged();
    Render();
    ShowConversionError();
}

void TesterPanel::Edit1Change(int word, const QString& text) {
    // Guards the array access below: words run from 0 to 7.
    if (word < 0 || word >= 8) return;
    m_session.Fields.DataWords[static_cast<std::size_t>(word)] = FromQt(text);
    m_session.FieldsChanged();
    Render();
    ShowConversionError();
}

void TesterPanel::ShowConversionError() {
    if (!m_session.ConversionError.empty()) m_messages.Show(this, m_session.ConversionError);
}

void TesterPanel::SendBtClick() {
    m_session.SendBtClick();
    Render();
}

void TesterPanel::RSendBtClick() {
    m_session.RSendBtClick();
    Render();
}

void TesterPanel::SClearBtClick() {
    m_session.SClearBtClick();
    Render();
}

// The session is told first and Closed is called last, when the panel is already hidden. Closed
// may be unset, and calling an empty std::function would throw.
void TesterPanel::SExitBtClick() {
    m_session.SExitBtClick();
    Render();
    hide();
    if (Closed) Closed();
}

void TesterPanel::Render() { ApplyControlStates(*this, TesterPanelView(m_session)); }

}  // namespace korvex::shell
