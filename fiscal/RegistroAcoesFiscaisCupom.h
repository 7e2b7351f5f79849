// The receipt form's fiscal actions (fiscal/uNFCupom_NFe.cpp), registered by name in
// formparts/AcoesFiscaisCupom.h, through which the receipt form runs them. The program's form
// table and the set-up of the tests that drive the receipt call it before any receipt form is
// made; a routine rather than a static object, which a static library may drop.
#pragma once

void RegistraAcoesFiscaisCupom();
