// Brazilian document numbers and product codes: the modulo-11 check digits of CPF and CNPJ,
// the GS1 check digit of GTIN codes, and the accent fold of Latin letters. One copy serves
// the forms' validators, the bank slips and the fiscal documents; each keeps its own rule on
// masks and on numbers of one repeated digit on top of these.
//
// Nothing here keeps state or raises.
#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

// Modulo-11 check digit of a run of digits: from the rightmost character leftwards the
// weights run from `pesoInicial` up to `pesoFinal` and then start again; r is the sum of the
// products modulo 11; the digit is 11 - r, or 0 when r is 0 or 1. A character that is not a
// digit counts as 0.
int DigitoModulo11(QStringView digitos, int pesoInicial = 2, int pesoFinal = 9);

// True when the text is exactly 11 (CPF) or 14 (CNPJ) ASCII digits whose last two are the
// check digits of the ones before. A number of one repeated digit passes when its digits
// check (all zeros do).
bool CPFConfere(QStringView digitos);
bool CNPJConfere(QStringView digitos);
// True for a non-empty text whose characters are all the same ("11111111111").
bool DigitosIguais(QStringView texto);

// The document validator: an error text (Portuguese, without a final full stop), empty when
// the number is valid. Blanks, ".", "-" and "/" are mask characters and are skipped; any
// other character that is not a digit is an error. A number of one repeated digit (zeros
// included) is refused.
QString ErroCPF(QStringView texto);
QString ErroCNPJ(QStringView texto);
// GTIN (EAN-8, UPC-A, EAN-13, GTIN-14): 8, 12, 13 or 14 digits and nothing else, the last
// being the GS1 check digit (weights 3 and 1 alternating from the digit before it leftwards;
// the digit brings the sum to a multiple of 10).
QString ErroGTIN(QStringView texto);

// The state registration (inscrição estadual) of a state by the state's published check-digit
// rule: its length, the prefixes the state hands out where it fixes them, and its check
// digits. "ISENTO" (any case) passes for every state; blanks, ".", "-" and "/" are mask
// characters; an empty number, another character or an unknown state fails. São Paulo's
// rural producers write "P" before their twelve digits. (platform/InscricaoEstadual.cpp)
bool IEConfere(QStringView ie, QStringView uf);
// Whether the GS1 prefix of a GTIN (8, 12, 13 or 14 digits; GTIN-12 read with a 0 in front,
// GTIN-14 without its indicator digit) is one GS1 allocates to products: restricted
// circulation, coupons, refund receipts and unassigned prefixes are refused. The check digit
// is not looked at here.
bool PrefixoGTINAtribuido(QStringView gtin);

// The plain letter of an accented Latin letter ("é" -> "e", "Ç" -> "C", "Å" -> "A",
// "ÿ" -> "y"); a null QChar for any other character.
QChar LetraSemAcento(QChar c);
// Accented Latin letters become plain letters; any other character outside backspace, tab,
// line feed, carriage return and the printable ASCII range becomes a blank.
QString RemoverAcentos(QStringView texto);
