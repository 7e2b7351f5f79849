// The registration windows that the booking and order forms open by name (the buffet client form
// and the client analysis) and the client's receivables and cheques panels of the order's money
// tabs, registered before any test runs, as the program's form table registers them.
#include <gtest/gtest.h>

#include "registrations/RegistroCadastros.h"

namespace {
struct FormulariosCadastros : ::testing::Environment {
    void SetUp() override { RegistraFormulariosCadastros(); }
};
const auto* const registro = ::testing::AddGlobalTestEnvironment(new FormulariosCadastros);
}  // namespace
