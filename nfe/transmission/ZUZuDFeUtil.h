// Utility routines the fiscal-document units share: the 44-digit access key of a document
// and its printed form, the number checks of the import, export, drawback, RECOPI and NVE
// references of the items, and the look-up of municipality names and codes in the
// municipality files.
//
// Access key, in this order: cUF (2), issue year and month "YYMM" (4), the issuer's CNPJ or
// CPF digits (14), model (2), series (3), number (9), emission type (1), numeric code cNF (8)
// and the modulo-11 check digit (1). Every field is its decimal text left-padded with "0";
// a text longer than its width keeps its first characters.
#pragma once

#include <functional>
#include <QString>

#include "nfe/transmission/ZUZuDFeSSLTipos.h"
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

// ==== Reference checks of the item groups
//
// "yy" is the last two digits of today's year (platform/Clock), compared as a number with a
// two-digit year field of the reference. The check digits are modulo 11 (DigitoModulo11 of
// platform/Documentos). None raises: a bad number answers false.

// Import document with its check digit: after keeping only the digits, 11 or 12 digits, the
// first "2" or "4", digits 2-3 within yy-1 to yy+1, the last the check digit (weights 2 to 9)
// of all before it.
bool ValidarNumeroDocImportacaoDV(const QString& ANumero);
// Import declaration: exactly 12 characters, all digits (nothing is stripped), digits 1-2
// within yy-1 to yy+1.
bool ValidarNumeroDI(const QString& ANumero);
// Export registration: exactly 12 characters, all digits, digits 1-2 within yy-1 to yy+1,
// digits 10-12 from 001 to 999.
bool ValidarNumeroRE(const QString& ANumero);
// Drawback act: after keeping only the digits, an 11-digit number is cut to its last 9; then
// exactly 9 digits, digits 1-2 within yy-2 to yy+2, digit 9 the check digit of digits 1-8.
bool ValidarNumeroDrawback(const QString& ANumero);
// RECOPI: after keeping only the digits, exactly 20; digit 19 the check digit of digits 1-18
// with weights 1 to 18, digit 20 that of digits 1-19 with weights 1 to 19.
bool ValidarRECOPI(const QString& ANumero);
// NVE codes: every value is accepted.
bool ValidarNVE(const QString& ANumero);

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

// ==== Proofs of the authority

// Whether the XML is a proof the authority gave: a note with the protocol that authorised or
// denied it (nfeProc), a registered event (procEventoNFe, 135, 136 or 155) or a disablement
// of numbers (ProcInutNFe, 102). A stored proof is never replaced by a text that is none.
bool ProvaFiscal(const QString& AXML);

// ==== Signature element


// True when the text, in lower case, holds "<signature".
bool XmlContemAssinatura(const QString& AXML);
// The empty XML-DSig element, one line: Canonical XML 1.0, the enveloped-signature and C14N
// transforms, RSA with SHA-256 / SHA-512 for those digests and SHA-1 for every other, the
// reference "#" + URI (empty URI: an empty attribute), empty digest and signature values,
// and an empty X509Certificate in X509Data when asked. `SignatureAttribute` goes right after
// the namespace declaration as given (the caller puts its own leading blank).
QString MontarElementoAssinatura(const QString& URI, bool AddX509Data, const QString& SignatureAttribute = QString(),
                                 TSSLDgst Digest = dgstSHA1);
// The value of the first attribute `IdAttr` (empty: "Id") in the text, case-sensitive;
// empty when there is none. EZUZuDFeException "Não encontrei inicio do URI: aspas inicial"
// or "... aspas final" when its quotes are missing.
QString ExtrairURI(const QString& AXML, const QString& IdAttr = QString());

// Appends "dd/mm/yy hh:nn:ss:zzz - " + the line, in Windows-1252, and CR LF to the log file
// (created when missing); an empty name writes nothing, a failure to write is ignored.
void GravarLinhaDeLog(const QString& arquivo, const QString& linha);
