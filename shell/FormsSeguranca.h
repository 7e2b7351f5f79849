// The security module's forms (users, profiles, accesses) registered in the form
// factory for their ribbon actions; the program's form list calls it.
#pragma once

void RegistraFormsSeguranca();
