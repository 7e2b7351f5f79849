/*
 * Returns the version text compiled in through the KORVA_VERSAO macro.
 */
#include "platform/VersaoPrograma.h"

#ifndef KORVA_VERSAO
#error "KORVA_VERSAO comes from the build (platform/CMakeLists.txt)"
#endif

QString VersaoDoPrograma() { return QStringLiteral(KORVA_VERSAO); }
