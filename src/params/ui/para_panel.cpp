#include "params/ui/para_panel.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "params/panel_catalogue.h"
#include "params/parameter_panel.h"
#include "params/ui/drop_down_list.h"
#include "params/ui/flow_row.h"
#include "platform/widgets/scaling.h"
#include "platform/widgets/text.h"

namespace korvex::params {

namespace {

using platform::ToQt;

// Values that follow a label share its row; a row holds two label-and-values pairs of three
// columns each.
constexpr int kColumns = 6;
constexpr int kPairColumns = 3;
constexpr const char* kMaxLength = "korvexMaxLength";

// The longest text the operator may type into a value box (a value the controller reports
// is shown whole, however long).
void LimitTyping(QLineEdit* edit, int length) {
    edit->setProperty(kMaxLength, length);
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const int max = edit->property(kMaxLength).toInt();
        if (max > 0 && text.size() > max) edit->setText(text.left(max));
    });
}

// A group covered by a shown group in front of it is out of sight and out of the operator's
// reach (no click, no focus), whatever its own state: the group lies in a holder that is
// hidden while any group in front of it is shown, and keeps its own visibility for the
// moment it is uncovered.
class PlaceCover final : public QObject {
  public:
    PlaceCover(QWidget* holder, std::vector<QWidget*> front, QObject* parent)
        : QObject(parent), m_holder(holder), m_front(std::move(front)) {
        for (QWidget* w : m_front) w->installEventFilter(this);
        Update();
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
            Update();
        return false;
    }

  private:
    void Update() {
        bool covered = false;
        for (QWidget* w : m_front) covered = covered || !w->isHidden();
        m_holder->setVisible(!covered);
    }

    QWidget* m_holder;
    std::vector<QWidget*> m_front;
};

// A switch as wide as its caption in the font it has now, beside the panel's texts rather
// than stretched over its column.
class SwitchButton final : public QPushButton {
  public:
    using QPushButton::QPushButton;
    QSize sizeHint() const override {
        const QFontMetrics m = fontMetrics();
        return {m.horizontalAdvance(text()) + m.height(), QPushButton::sizeHint().height()};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
};

// The cells of a group: a label and the values after it make a pair, two pairs a row. Only
// what the station's family shows takes a cell, so a hidden pair leaves no hole: the pairs
// after it close up, and they move again whenever a control is shown or hidden.
class FlowGrid final : public QObject {
  public:
    FlowGrid(QGridLayout* grid, QWidget* parent)
        : QObject(parent), m_grid(grid), m_parent(parent) {}

    // A control in catalogue order; returns its cell's index.
    std::size_t Add(const PanelControl& c, QWidget* w) {
        m_cells.push_back(
            {c.Kind, c.NewRow, c.Kind == ControlKind::Panel && w->layout() != nullptr, {w}});
        w->installEventFilter(this);
        return m_cells.size() - 1;
    }
    // A row of its own across the group (a run of switches).
    void AddRow(QWidget* w) {
        m_cells.push_back({ControlKind::Panel, true, true, {w}});
        w->installEventFilter(this);
    }
    // A control shown instead of the one in cell `index` takes that cell.
    void AddInPlace(std::size_t index, QWidget* w) {
        m_cells[index].Widgets.push_back(w);
        w->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) Place();
        return false;
    }

    // Every shown cell in its place; a hidden one stays where it was, out of sight.
    void Place() {
        int row = -1, column = kColumns;
        // A radio group stands on the left; the pairs after it stack beside it, one a row.
        QWidget* radio = nullptr;
        int radioRow = 0;
        ControlKind previous = ControlKind::Group;
        for (const Cell& c : m_cells) {
            QWidget* shown = nullptr;
            for (QWidget* w : c.Widgets)
                if (w->isVisibleTo(m_parent)) shown = w;
            if (!shown) continue;
            if (c.Frame) {
                Put(c, ++row, 0, 1, kColumns);
                column = kColumns;
                continue;
            }
            if (c.Kind == ControlKind::Radio) {
                radio = shown;
                radioRow = ++row;
                column = kPairColumns;
                continue;
            }
            const bool buttonsStart = c.Kind == ControlKind::Button && previous != ControlKind::Button;
            previous = c.Kind;
            if (radio && c.Kind == ControlKind::Label) {
                if (column > kPairColumns) ++row;
                column = kPairColumns;
            } else if ((c.NewRow || buttonsStart) && column > 0) {
                // The buttons of a group stand together on a line of their own, under its
                // values, whatever the length of the captions before them.
                ++row;
                column = 0;
            } else if (c.Kind == ControlKind::Label && column > 0 && column <= kPairColumns) {
                column = kPairColumns;
            } else if (c.Kind == ControlKind::Label || column >= kColumns) {
                ++row;
                column = 0;
            }
            Put(c, row, column++, 1, 1);
        }
        if (radio)
            Put({ControlKind::Radio, false, false, {radio}}, radioRow, 0, row + 2 - radioRow,
                kPairColumns);
        m_grid->setRowStretch(m_stretchRow, 0);
        m_stretchRow = row + 1;
        m_grid->setRowStretch(m_stretchRow, 1);
    }

  private:
    struct Cell {
        ControlKind Kind;
        bool NewRow;
        bool Frame;  // a panel of its own controls, across the whole row
        std::vector<QWidget*> Widgets;
    };

    void Put(const Cell& c, int row, int column, int rows, int columns) {
        for (QWidget* w : c.Widgets) {
            int r = -1, col = -1, rs = 0, cs = 0;
            if (const int index = m_grid->indexOf(w); index >= 0) {
                m_grid->getItemPosition(index, &r, &col, &rs, &cs);
                if (r == row && col == column && rs == rows && cs == columns) continue;
                m_grid->removeWidget(w);
            }
            m_grid->addWidget(w, row, column, rows, columns);
        }
    }

    QGridLayout* m_grid;
    QWidget* m_parent;
    std::vector<Cell> m_cells;
    int m_stretchRow = 0;
};

class Builder {
  public:
    explicit Builder(ParameterPanel& panel) : m_panel(panel) {}

    QWidget* Make(const PanelControl& c, QWidget* parent) {
        QWidget* w = nullptr;
        switch (c.Kind) {
            case ControlKind::Group:
                w = new QGroupBox(ToQt(c.Caption), parent);
                break;
            case ControlKind::Panel:
                if (HasChildren(c.Name)) {
                    auto* frame = new QFrame(parent);
                    frame->setFrameShape(QFrame::StyledPanel);
                    w = frame;
                } else {
                    auto* label = new QLabel(ToQt(c.Caption), parent);
                    label->setFrameShape(QFrame::Panel);
                    label->setFrameShadow(QFrame::Raised);
                    w = label;
                }
                break;
            case ControlKind::Label:
                w = new QLabel(ToQt(c.Caption), parent);
                break;
            case ControlKind::Edit: {
                auto* edit = new QLineEdit(parent);
                LimitTyping(edit, m_panel.MaxLength(c.Name));
                edit->setMinimumWidth(40);
                w = edit;
                break;
            }
            case ControlKind::List: {
                auto* box = new DropDownList(parent);
                for (const auto& item : c.Items) box->addItem(ToQt(item));
                box->setCurrentIndex(-1);
                w = box;
                break;
            }
            case ControlKind::Button:
                w = new QPushButton(ToQt(c.Caption), parent);
                break;
            case ControlKind::Switch: {
                auto* b = new SwitchButton(ToQt(c.Caption), parent);
                b->setCheckable(true);
                b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
                // Purple while its bit is set, the button face otherwise.
                b->setStyleSheet("QPushButton:checked { background: purple; color: white; }");
                // The style sheet keeps the panel's font away: the window scales it itself.
                platform::RecordDesignFont(*b);
                w = b;
                break;
            }
            case ControlKind::Radio: {
                auto* group = new QGroupBox(ToQt(c.Caption), parent);
                auto* column = new QVBoxLayout(group);
                for (std::size_t i = 0; i < c.Items.size(); ++i) {
                    auto* r = new QRadioButton(ToQt(c.Items[i]), group);
                    r->setObjectName(ToQt(c.Name + std::to_string(i)));
                    column->addWidget(r);
                }
                w = group;
                break;
            }
        }
        w->setObjectName(ToQt(c.Name));
        m_widgets[c.Name] = w;
        return w;
    }

    // A group's or panel's children, label rows first in catalogue order.
    void Fill(const std::string& parentName, QWidget* parent) {
        auto* grid = new QGridLayout(parent);
        grid->setContentsMargins(3, 1, 3, 1);
        grid->setHorizontalSpacing(3);
        grid->setVerticalSpacing(1);
        auto* cellsGrid = new FlowGrid(grid, parent);
        std::map<std::string, std::size_t> cells;
        bool onlyLists = true;
        // A run of switches that does not start a row of its own stands side by side across
        // the group and goes on in the next line where the captions need it (an alarm's
        // switches keep their row and columns).
        FlowRow* flow = nullptr;
        ControlKind previous = ControlKind::Group;
        for (const PanelControl& c : PanelControls()) {
            if (c.Parent != parentName) continue;
            const bool runStarts = c.Kind == ControlKind::Switch && previous != ControlKind::Switch;
            previous = c.Kind;
            if (c.Kind != ControlKind::Switch) flow = nullptr;
            if (runStarts && !c.NewRow) {
                auto* run = new QWidget(parent);
                flow = new FlowRow(run, grid->horizontalSpacing());
                cellsGrid->AddRow(run);
            }
            if (flow) {
                flow->addWidget(Make(c, flow->parentWidget()));
                continue;
            }
            QWidget* w = Make(c, parent);
            if (c.Kind == ControlKind::Panel && HasChildren(c.Name)) Fill(c.Name, w);
            if (c.Kind == ControlKind::Edit) onlyLists = false;
            if (const char* other = InPlaceOf(c.Name); other && cells.count(other)) {
                cellsGrid->AddInPlace(cells[other], w);
                continue;
            }
            cells[c.Name] = cellsGrid->Add(c, w);
        }
        cellsGrid->Place();
        // A group of choices only: every list fills its column and both value columns are
        // equally wide, so the lists stand one under the other at one width.
        if (!onlyLists) return;
        for (auto* list : parent->findChildren<QComboBox*>(Qt::FindDirectChildrenOnly))
            list->setSizePolicy(QSizePolicy::Expanding, list->sizePolicy().verticalPolicy());
        for (int value : {1, kPairColumns + 1}) grid->setColumnStretch(value, 1);
    }

    QWidget* Widget(const std::string& name) const {
        const auto it = m_widgets.find(name);
        return it == m_widgets.end() ? nullptr : it->second;
    }

  private:
    // A list shown instead of another (the KVN's output functions in the place of heat/cool
    // and communication write, each family's input types) takes that list's cell.
    static const char* InPlaceOf(const std::string& name) {
        if (name == "Out1Sel") return "HeatCool";
        if (name == "Out2Sel") return "ComWrite";
        if (name == "InputB" || name == "InputG") return "InputA";
        return nullptr;
    }

    static bool HasChildren(const std::string& name) {
        for (const PanelControl& c : PanelControls())
            if (c.Parent == name) return true;
        return false;
    }

    ParameterPanel& m_panel;
    std::map<std::string, QWidget*> m_widgets;
};

}  // namespace

QGroupBox* BuildParaPanel(ParameterPanel& panel, QWidget* parent) {
    auto* para = new QGroupBox(parent);
    para->setObjectName("ParaPL");
    auto* column = new QVBoxLayout(para);
    column->setContentsMargins(4, 4, 4, 4);
    Builder b(panel);

    // The controls directly in ParaPL: firmware version, hidden command field, SV, program
    // display selector.
    auto* top = new QHBoxLayout;
    for (const PanelControl& c : PanelControls())
        if (c.Parent.empty() && c.Kind != ControlKind::Group) top->addWidget(b.Make(c, para));
    top->addStretch();
    column->addLayout(top);

    auto* places = new QGridLayout;
    int index = 0;
    std::vector<std::pair<QWidget*, std::vector<std::string>>> covers;
    for (const auto& place : PanelPlaces()) {
        auto* area = new QWidget(para);
        auto* stack = new QGridLayout(area);
        stack->setContentsMargins(0, 0, 0, 0);
        for (const auto& name : place) {
            const PanelControl* control = FindControl(name);
            const std::vector<std::string> front = GroupsInFrontOf(name);
            QWidget* holder = area;
            if (!front.empty()) {
                holder = new QWidget(area);
                auto* fill = new QVBoxLayout(holder);
                fill->setContentsMargins(0, 0, 0, 0);
                covers.emplace_back(holder, front);
            }
            QWidget* group = b.Make(*control, holder);
            group->setAutoFillBackground(true);
            b.Fill(name, group);
            if (holder != area) holder->layout()->addWidget(group);
            stack->addWidget(holder == area ? group : holder, 0, 0);
        }
        places->addWidget(area, index, 0);
        ++index;
    }
    column->addLayout(places, 1);
    // Until a rule shows them: the second and third groups of a shared place, the other
    // families' lists, the hidden command field.
    for (const PanelControl& c : PanelControls())
        if (!ShownByDesign(c.Name))
            if (QWidget* w = b.Widget(c.Name)) w->hide();

    for (const auto& [holder, front] : covers) {
        std::vector<QWidget*> widgets;
        for (const auto& name : front) widgets.push_back(b.Widget(name));
        new PlaceCover(holder, std::move(widgets), holder);
    }

    panel.MaxLengthChanged = [para](const std::string& name, int length) {
        if (auto* edit = para->findChild<QLineEdit*>(ToQt(name)))
            edit->setProperty(kMaxLength, length);
    };
    para->hide();
    return para;
}

}  // namespace korvex::params
