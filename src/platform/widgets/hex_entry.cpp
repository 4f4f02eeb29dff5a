#include "platform/widgets/hex_entry.h"

#include <QLineEdit>
#include <QValidator>

namespace korvex::platform {

namespace {

// The edit runs every change through its validator before it takes it, so the operator's
// text is upper-cased before anyone hears of it.
class UpperCaseValidator final : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

}  // namespace

void ForceUpperCase(QLineEdit& edit) { edit.setValidator(new UpperCaseValidator(&edit)); }

}  // namespace korvex::platform
