// Utility routines shared by the forms and data modules: amounts in words,
// Brazilian document checks, dates, rounding and truncation, financial formulas,
// fixed-width text fields, INI access, the password digest, internet and address
// probes, the program version and the module name.
//
// Every routine is free and keeps no state between calls. Routines that show a
// message do so through the dialog service; everything else only computes.
#pragma once

#include <QString>

#include "platform/Calendario.h"
#include "platform/DateTime.h"
#include "platform/Formats.h"
#include "platform/IniFile.h"
#include "platform/Money.h"

// ---------------------------------------------------------------- text and numbers

// Amount in words, upper case, with currency words and a trailing blank:
// 1234.56 -> "UM MIL, DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS ".
// The cents are truncated. Zero, negative amounts and amounts of one thousand
// trillion or more give an empty text.
QString ValorExtenso(const Money& valor);
QString ValorExtenso(double valor);

// Second amount-in-words routine (rent receipts, cheque copies), without trailing
// blank: 1001 -> "UM MIL, UM REAIS", 0.01 -> "UM CENTAVO", 0 -> "zero".
// The cents are rounded (halves to even); a fraction that rounds to 100 cents
// carries into the reais. Negative amounts give an empty text.
QString ValorExtensoReais(const Money& valor);
QString ValorExtensoReais(double valor);

// The amount line of a printed cheque: 23 blanks, the amount in words in brackets, a blank
// and 73 asterisks, the whole cut to 140 characters.
QString LinhaExtensoCheque(const QString& extenso);

// The value cut `casas` digits after the decimal separator of its text (FloatToStr,
// 15 significant digits); a value whose text has no decimal part stays as it is.
double TruncarValor(int casas, double valor);

// Mode "A": rounded to `casas` decimals, halves away from zero (as written in
// decimal: 1.005 gives 1.01). Any other mode: as TruncarValor.
double ArredondarTruncarValor(const QString& modo, int casas, double valor);

// The text padded on the right with blanks to `tamanho`, then cut to `tamanho`.
QString CompletarTexto(const QString& texto, int tamanho);

// Fixed-width upper-case field for text files: trimmed, upper-cased, accented
// capitals folded to plain letters, other characters outside the allowed set
// blanked; left-aligned keeps the first `tamanho` characters and fills on the
// right, right-aligned keeps the last ones and fills on the left. A fill character
// that is not a digit or an ASCII letter becomes a blank.
QString FormatarCampo(const QString& texto, int tamanho, bool alinhadoEsquerda,
                      QChar preenchimento = QLatin1Char(' '));

// True when the address has an at sign that is not its first character, something
// after it, and the first full stop of the domain part at its third character or later.
bool ValidarEmail(const QString& email);

// MD5 digest of the text (its UTF-8 bytes) as 32 lower-case hexadecimal digits.
QString CalcularMD5(const QString& texto);

// ---------------------------------------------------------------- document checks

// ValidarCPF and ValidarCNPJ raise EConvertError when a character other than a
// digit, "/", "-" or "." stands before the check digits.

// Modulo-11 check of a CPF (masked "999.999.999-99" or bare digits).
bool ValidarCPF(const QString& cpf);
// Modulo-11 check of a CNPJ (masked "99.999.999/9999-99" or bare digits).
bool ValidarCNPJ(const QString& cnpj);
// True for an empty text and for the two-letter code of a Brazilian state,
// the Federal District, "FN" or "EX" (any letter case).
bool ValidarUF(const QString& uf);

// ---------------------------------------------------------------- dates

// One-day steps from the second date to the first: positive when the first is
// later, negative when earlier; a part of a day counts as a whole step.
int DiasEntreDatas(TDateTime primeira, TDateTime segunda);
// True for the empty mask "  /  /    " and for a date in the short date format;
// otherwise tells the operator "Atenção...a data digitada é inválida!" and gives False.
bool ValidarData(const QString& texto);
// False, after telling the operator, when the start is after the end.
bool ValidarPeriodo(TDateTime inicio, TDateTime fim);
// "Janeiro" .. "Dezembro"; empty for any other number.
QString NomeMes(int mes);
// DiaDaSemana and CalcularIdade: platform/Calendario.h.

// ---------------------------------------------------------------- finance

// Coefficient of the price table: i / (1 - (1 + i)^-n) with i = taxa / 100.
// A rate of zero gives 1 / n; no instalments give 0.
double CalcularCoeficienteFinanciamento(int parcelas, double taxaPercentual);
// dias * (taxa / 30) * valor / 100.
double CalcularJurosProRata(int dias, double valor, double taxaMensalPercentual);
// Present value of `parcelas` instalments of `valorParcela` at `taxa` (a fraction)
// per period, summing the last `ultimas` of them (-1: all), rounded to 2 decimals.
double ValorPresenteParcelas(int parcelas, int ultimas, double taxa, double valorParcela);

// ---------------------------------------------------------------- system and files

// LerValorIni and GravarValorIni: platform/IniFile.h.

// Asks the system to give back unused memory, then processes pending events.
void LiberarMemoria();

// Where the internet probes go and how long they may take. Read from section
// `Internet` of ConfigCaminhos.ini in the program folder.
struct ConfigInternet {
    QString urlSiteKorva;   // `URL_SITE_KORVA`: the maker's web site
    QString urlPortal;      // `URL_PORTAL`: a large public portal
    QString urlIPExterno;   // `URL_IP_EXTERNO`: a what-is-my-IP page answering the bare address
    QString urlEcoIP;       // `URL_ECO_IP`: an address-echo page answering "x;address;reverse;..."
    int timeoutMs = 10000;  // `TIMEOUT_MS`: limit of each probe, connection included
};
ConfigInternet LerConfigInternet(const QString& arquivoIni);
ConfigInternet ConfigInternetAtual();

// True when an HTTP(S) request to the URL gets any answer from the server within
// the time limit (a connection is always attempted).
bool VerificarConexaoInternet(const QString& url);
bool VerificarConexaoInternet(const QString& url, int timeoutMs);

// GET of the what-is-my-IP page: the digits and dots of the answer, trimmed;
// "ERRO_IP" on any failure or when the answer holds no IPv4 address.
QString PegarIPExterno();
QString PegarIPExterno(const QString& url, int timeoutMs);

// First IPv4 address of the computer's host name; empty when it cannot be determined.
QString PegarIPLocal();

// Volume serial of a drive as 8 upper-case hexadecimal digits, empty when it cannot
// be read. "C" is the system volume (the root "/"); a text starting with "/" names
// the volume that holds that path.
QString PegarSerialVolume(const QString& unidade);

// The program's version "major.minor.release.build" (the application version);
// empty when none is set.
QString PegarVersaoExe();
// The system's library folder.
QString PegarPastaSistema();
// The folder of the program's file, with a trailing separator.
QString PegarPastaPrograma();
// The program folder from the program file's full path, as the start-up records it:
// the long-path prefix "\\?\" dropped, the file name cut off, exactly one trailing
// separator ("/" or "\", as the path uses).
QString PastaDoArquivoPrograma(const QString& caminhoPrograma);

// Edition switches that name the running module.
struct ChavesEdicao {
    bool bModuloLoteamento = false;
    bool bModuloAutorizacoes = false;
    bool bModuloEventos = false;
    bool bModuloCRM = false;
    bool bModuloVendas_Externas = false;
    bool bModuloImobiliaria = false;
    bool bModuloMesas = false;
    bool bModuloClinica = false;
};
// The main client data module registers where the current switches are read.
void DefinirFonteChavesEdicao(ChavesEdicao (*fonte)());
// Module name of the running edition ("KORVA_Eventos", ...; "KORVA" when none).
QString PegarNomeModulo(const ChavesEdicao& chaves);
QString PegarNomeModulo();

// Key `Numero` of section `VersaoLocal` of VersaoLocal.ini in the program folder,
// without dots, as an integer; 0 when missing or not a number.
int LerVersaoLocal();
// Key `Nome` of the same section and file.
QString LerNomeVersaoLocal();
