// Utility routines the fiscal-document units share: the 44-digit access key of a document
// and its printed form, and the look-up of municipality names and codes in the municipality
// files.
//
// Access key, in this order: cUF (2), issue year and month "YYMM" (4), the issuer's CNPJ or
// CPF digits (14), model (2), series (3), number (9), emission type (1), numeric code cNF (8)
// and the modulo-11 check digit (1). Every field is its decimal text left-padded with "0";
// a text longer than its width keeps its first characters.
#pragma once

#include <functional>
#include <QString>

#include "platform/DateTime.h"

// The source of the random numeric codes: an integer from 0 to 99 999 998. By default the
// system's random device (the code guards the key against guessing, so no clock-seeded
// generator). Tests set their own source; an empty function restores the default.
using TSorteioCodigoNumerico = std::function<int()>;
void DefinirSorteioCodigoNumerico(TSorteioCodigoNumerico sorteio);

// The 44-digit key. The numeric code: 0 and -1 draw a random non-zero code; -2 gives the
// code of eight zeros; below -2 raises EZUZuDFeException "Código Numérico inválido, Chave
// não Gerada"; any other value is used as given. The CNPJ text may carry a mask: only its
// digits enter the key.
QString GerarChaveAcesso(int AUF, TDateTime ADataEmissao, const QString& ACNPJ, int ASerie, int ANumero,
                         int ATipoEmissao, int ACodigo, int AModelo = 55);

// The key's digits in groups of four separated by one blank (a 44-digit key gives 54
// characters); everything that is not a digit is dropped first.
QString FormatarChaveAcesso(const QString& AChave);

// ==== Municipality files
//
// One plain-text file per state, "MunIBGE-UF" + the state's IBGE code (no leading zeros) +
// ".txt" (MunIBGE-UF35.txt for SP), one municipality per line: the seven-digit IBGE code in
// positions 1 to 7, one separator, the name from position 9. UTF-8 or Windows-1252 text. An
// empty folder means the sub-folder "MunIBGE" of the program's folder.

// The full path of the state's file in the folder (an unknown UF gives the state code 0).
QString ArquivoMunicipiosUF(const QString& AUF, const QString& APasta);
// The first line that holds the code's decimal text anywhere, without that text, trimmed;
// empty when the file does not exist or no line holds it.
QString ObterNomeMunicipio(const QString& AUF, int ACodigo, const QString& APasta = QString());
// The code of the first line whose name begins with the wanted one (both sides upper case,
// accents folded); 0 when the file does not exist or no line matches. EConvertError when the
// matching line's first seven characters are not an integer.
int ObterCodigoMunicipio(const QString& AxMun, const QString& AUF, const QString& APasta = QString());
