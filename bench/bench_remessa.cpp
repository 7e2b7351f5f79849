// Writes a CNAB 240 remittance of 10,000 titles through the bank-slip model with Bradesco's
// layout (file and batch headers, segments P, Q and R per title, batch and file trailers)
// and compares it with the plainest program that writes the same file (the floor): the same
// titles held in plain structures, every record of the same layout formatted field by field
// with snprintf into one buffer (zero-filled numbers, texts in Windows-1252 cut and padded,
// dates, amounts rounded to cents, the nosso número's check digit), written to a temporary
// file that is flushed to disk and renamed over the remittance, as the model saves it.
// Prints titles per second of both, their ratio and its target; the two files must be equal.
#include "bench/BenchRazao.h"
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "bankslips/ZUZuBoleto.h"
#include "platform/Clock.h"

namespace {

// ---- the floor ----

struct DataPlana {
    int dia = 0, mes = 0, ano = 0;  // all zero for no date
};

// Texts stay in UTF-8 and amounts in the raw units of Money; EscrevePiso turns both into file
// bytes, so that conversion is part of the time measured for the floor.
struct TituloPlano {
    std::string documento, nossoNumero, carteira, seuNumero, nome, logradouro, numero, complemento, bairro, cidade, uf,
        cep, cpf, especie;
    // The dates mora, descontoAte and multaEm reach the file only when the matching amount is
    // above zero; protesto also needs diasProtesto above zero, and baixa must fall after the due
    // date.
    DataPlana vencimento, emissao, mora, descontoAte, multaEm, protesto, baixa;
    int64_t valor = 0, valorMora = 0, desconto = 0, iof = 0, abatimento = 0;  // ten-thousandths
    // A percentage, written as a number with two implied decimals: 2.0 goes out as 200.
    double multa = 0;
    // carac counts from zero and is added to the character '1', so 0 is written as "1".
    int diasProtesto = 0, carac = 0;
    bool aceite = false, juridica = false, diasCorridos = false;
};

// Filled by position in main, so a field added or moved here has to be added or moved in that
// initializer too.
struct CedentePlano {
    std::string nome, cnpj, convenio, agencia, agenciaDigito, conta, contaDigito;
    bool fisica = false;
    int emissao = 0;  // who prints the slips
};

// A missing date becomes three zeros, which the "%02d%02d%04d" of the records prints as
// "00000000"; no branch is needed where the record is formatted.
DataPlana Plana(const QDate& d)
{
    return d.isValid() ? DataPlana{d.day(), d.month(), d.year()} : DataPlana{};
}

// A running day number, so the difference of two dates is a count of calendar days even across
// months and years. The date must be a real one: EscrevePiso checks ano before it converts an
// optional date.
int DiaJuliano(const DataPlana& d)
{
    return int(QDate(d.ano, d.mes, d.dia).toJulianDay());
}

// Cents of an amount in ten-thousandths, an exact half going to the even cent.
long long CentavosPlano(int64_t dezMilesimos)
{
    // For 1020550 the quotient is 10205 and the remainder 50; 10205 is odd, so the result is
    // 10206. For 1006850 the quotient 10068 is already even and stays. The amounts are expected to
    // be zero or more.
    long long q = dezMilesimos / 100, r = dezMilesimos % 100;
    if (r > 50 || (r == 50 && (q % 2 != 0)))
        ++q;
    return q;
}

// UTF-8 text as the Windows-1252 bytes of the file (the Latin-1 letters; anything else "?").
std::string Cp1252(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // A control character becomes a blank, so a line break inside a text cannot split its
        // record in two.
        if (c < 0x80) {
            out += char(c < 0x20 ? ' ' : c);
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < s.size()) {
            // The continuation byte is consumed here by ++i. For "ú" the bytes are C3 BA: BA & 3F
            // is 3A, and 3A | C0 is FA, its code in Windows-1252. After C2 the result falls in the
            // half that starts at 80.
            out += char((static_cast<unsigned char>(s[++i]) & 0x3F) | (c == 0xC3 ? 0xC0 : 0x80));
        } else {
            // One "?" is written per byte, so a character of three UTF-8 bytes takes three
            // columns.
            out += '?';
        }
    }
    return out;
}

// Punctuation is skipped, so a formatted and a bare number give the same value, and a text without
// digits gives 0. Up to 18 digits fit the result.
long long Numero(const std::string& digitos)
{
    long long n = 0;
    for (char ch : digitos)
        if (ch >= '0' && ch <= '9')
            n = n * 10 + (ch - '0');
    return n;
}

// Bradesco's check digit of wallet and nosso número: modulo 11, weights 2 to 7 from the right.
char DigitoBradesco(const std::string& carteira, const std::string& nosso)
{
    // Both texts must hold digits only, because each character is turned into a number unchecked.
    // With wallet "09" and number "00000000001" the sum is 1 * 2 + 9 * 7 = 65, the remainder of 65
    // by 11 is 10, and the digit is "1".
    const std::string d = carteira + nosso;
    int soma = 0, peso = 2;
    // The test comes before the decrement, so the unsigned index stops after 0 instead of wrapping
    // around, and an empty text runs no step.
    for (size_t i = d.size(); i-- > 0;) {
        soma += (d[i] - '0') * peso;
        peso = peso == 7 ? 2 : peso + 1;
    }
    const int r = soma % 11;
    // A remainder of 1 would give 10, which does not fit one column, so it is written "P"; 0 would
    // give 11 and is written "0". Remainders 2 to 10 give the digits 9 down to 1.
    return r == 1 ? 'P' : r == 0 ? '0' : char('0' + 11 - r);
}

// Source of the zero filling: a precision such as "%.8s" copies that many characters. The largest
// one asked for is 92, so the text must not become shorter than that.
const char* const Zeros = "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000";

std::string Especie(const std::string& e)
{
    // The position in the list is the code: "DM" is second and gives "02", "CPR" is last and gives
    // "25". An entry inserted in the middle would shift the codes of those after it.
    static const char* const siglas[] = {"CH", "DM", "DMI", "DS", "DSI", "DR", "LC", "NCC", "NCE", "NCI", "NCR", "NP", "NPR",
                                         "TM", "TS", "NS", "RC", "FAT", "ND", "AP", "ME", "PC", "NF", "DD", "CPR"};
    std::string u;
    // Only the ASCII letters are raised, which is enough for the list below, so "dm" and "DM" find
    // the same entry.
    for (char ch : e)
        u += char(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
    // The 25 is the length of siglas and has to change together with it.
    for (int i = 0; i < 25; ++i)
        if (u == siglas[i]) {
            char b[3];
            std::snprintf(b, sizeof b, "%02d", i + 1);
            return b;
        }
    // An empty or unlisted text ends up here.
    return "99";
}

// Writes the remittance of the floor; returns false when the file cannot be written.
bool EscrevePiso(const std::string& caminho, const CedentePlano& c, const std::vector<TituloPlano>& titulos,
                 int numeroRemessa, const QDateTime& agora)
{
    std::string f;
    // A record is 240 columns plus CR and LF, hence 242; each title takes three, and the headers
    // and trailers add four. For 10,000 titles that is 30,004 records, or 7,260,968 bytes,
    // reserved once so that the appends do not have to move the buffer.
    f.reserve((titulos.size() * 3 + 4) * 242);
    // Holds one record at a time, with room to spare over its 242 bytes.
    char b[512];
    const DataPlana hoje = Plana(agora.date());
    const int hh = agora.time().hour(), mi = agora.time().minute(), ss = agora.time().second();
    const char insc = c.fisica ? '1' : '2';
    const std::string nome = Cp1252(c.nome);
    // An account digit of two characters is split: with "12" this takes "1" and the batch header
    // below adds "2" in the next column. A single character such as "6" is taken whole.
    const std::string digitoConta = c.contaDigito.size() >= 2 ? c.contaDigito.substr(c.contaDigito.size() - 2, 1) : c.contaDigito;
    // These values do not change from title to title, so they are parsed once, outside the loop.
    const long long cnpj = Numero(c.cnpj), convenio = Numero(c.convenio), agencia = Numero(c.agencia), conta = Numero(c.conta);
    // Width and precision together fix a column: "%-30.30s" pads a short text and cuts a long one,
    // and "%9s" with an empty text writes nine blanks. A number wider than its field is not cut
    // and would push the later columns along.
    int n = std::snprintf(b, sizeof b,
                          "2370000" "0%9s" "%c%014lld%020lld%05lld%-1.1s%012lld%-1.1s %-30.30s%-30.30s%10s"
                          "1%02d%02d%04d%02d%02d%02d%06d08406250%20s%-20.20s%29s\r\n",
                          "", insc, cnpj, convenio, agencia, c.agenciaDigito.c_str(), conta, digitoConta.c_str(), nome.c_str(),
                          "BRADESCO", "", hoje.dia, hoje.mes, hoje.ano, hh, mi, ss, numeroRemessa, "", "REMESSA-PRODUCAO", "");
    // snprintf returns the length without the terminator, which spares a strlen over the record.
    f.append(b, size_t(n));
    // An empty account digit is written as "0" here but as a blank in the file header. The pointer
    // taken from substr stays valid because the temporary string lives until the end of this
    // statement.
    n = std::snprintf(b, sizeof b,
                      "23700011R01%2s042 %c%015lld%020lld%05lld%01lld%012lld%-1.1s%-1.1s%-30.30s%80s00000001%02d%02d%04d%.8s%33s\r\n",
                      "", insc, cnpj, convenio, agencia, Numero(c.agenciaDigito), conta,
                      digitoConta.empty() ? "0" : digitoConta.c_str(),
                      c.contaDigito.size() >= 2 ? c.contaDigito.substr(c.contaDigito.size() - 1).c_str() : " ", nome.c_str(), "",
                      hoje.dia, hoje.mes, hoje.ano, Zeros, "");
    f.append(b, size_t(n));
    // The model's values are recoded for the file: 0 becomes "2", 1 becomes "1", 2 becomes "4" and
    // the rest "5".
    const char emissao = c.emissao == 0 ? '2' : c.emissao == 1 ? '1' : c.emissao == 2 ? '4' : '5';
    const char agDig = c.agenciaDigito.empty() ? '0' : c.agenciaDigito[0];
    const char ctDig = c.contaDigito.empty() ? '0' : c.contaDigito[0];
    // Numbering runs on through the segments of all titles: the first title takes 1, 2 and 3, the
    // second 4, 5 and 6. The field has five digits, enough for 33,333 titles.
    int registro = 0;
    for (const TituloPlano& t : titulos) {
        // A zero amount switches off not only the value but also its code and its date, so the
        // three columns always agree.
        const bool juros = t.valorMora > 0, desconto = t.desconto > 0, multa = t.multa > 0;
        const bool protesta = t.protesto.ano != 0 && t.diasProtesto > 0;
        // The write-off must fall strictly after the due date, so the number of days written for
        // it is at least 1.
        const bool baixa = t.baixa.ano != 0 && DiaJuliano(t.baixa) > DiaJuliano(t.vencimento);
        const DataPlana mora = juros ? t.mora : DataPlana{}, ate = desconto ? t.descontoAte : DataPlana{};
        const std::string& seu = t.seuNumero.empty() ? t.documento : t.seuNumero;
        // The first title's raw value 1000137 is 10001 cents and goes out as "000000000010001".
        // The counter is raised inside the argument list, which is harmless because no other
        // argument reads it.
        n = std::snprintf(b, sizeof b,
                          "23700013%05dP 01%05lld%c%012lld%c %03lld00000%011lld%c%c11%c%c%-15.15s%02d%02d%04d%015lld000000"
                          "%-2.2s%c%02d%02d%04d%c%02d%02d%04d%015lld%c%02d%02d%04d%015lld%015lld%015lld%-25.25s%c%02d%c%03d09%.10s \r\n",
                          ++registro, agencia, agDig, conta, ctDig, Numero(t.carteira), Numero(t.nossoNumero),
                          DigitoBradesco(t.carteira, t.nossoNumero), char('1' + t.carac), emissao, emissao,
                          Cp1252(t.documento).c_str(), t.vencimento.dia, t.vencimento.mes, t.vencimento.ano,
                          CentavosPlano(t.valor), Especie(t.especie).c_str(), t.aceite ? 'A' : 'N', t.emissao.dia,
                          t.emissao.mes, t.emissao.ano, juros ? '1' : '3', mora.dia, mora.mes, mora.ano,
                          juros ? CentavosPlano(t.valorMora) : 0LL, desconto ? '1' : '0', ate.dia, ate.mes, ate.ano,
                          desconto ? CentavosPlano(t.desconto) : 0LL, CentavosPlano(t.iof), CentavosPlano(t.abatimento),
                          Cp1252(seu).c_str(), protesta ? (t.diasCorridos ? '1' : '2') : '3', protesta ? t.diasProtesto : 0,
                          baixa ? '1' : '2', baixa ? DiaJuliano(t.baixa) - DiaJuliano(t.vencimento) : 0, Zeros);
        f.append(b, size_t(n));
        std::string cep;
        // Keeps the digits only: "29000-000" becomes "29000000", whose first five and last three
        // digits go to separate columns of segment Q. With five digits or fewer the second column
        // stays blank.
        for (char ch : t.cep)
            if (ch >= '0' && ch <= '9')
                cep += ch;
        // The parts are joined before the cut to 40 columns, so the complement is the first to be
        // lost. An empty one leaves a trailing blank that the padding hides.
        const std::string endereco = Cp1252(t.logradouro + ' ' + t.numero + ' ' + t.complemento);
        // The texts are converted before the cut, since precision counts bytes: in UTF-8 an
        // accented letter would take two columns and could be cut in half.
        n = std::snprintf(b, sizeof b,
                          "23700013%05dQ 01%c%015lld%-40.40s%-40.40s%-15.15s%05lld%-3.3s%-15.15s%-2.2s0%.15s%40s000%.20s%8s\r\n",
                          ++registro, t.juridica ? '2' : '1', Numero(t.cpf), Cp1252(t.nome).c_str(), endereco.c_str(),
                          Cp1252(t.bairro).c_str(), Numero(cep.substr(0, 5)), cep.size() > 5 ? cep.substr(cep.size() - 3).c_str() : "",
                          Cp1252(t.cidade).c_str(), t.uf.c_str(), Zeros, "", Zeros, "");
        f.append(b, size_t(n));
        const DataPlana multaEm = multa ? t.multaEm : DataPlana{};
        // Without a fine the code, date and percentage are all zeros, yet the segment is still
        // written, because the trailers count three records per title.
        n = std::snprintf(b, sizeof b,
                          "23700013%05dR 010%.8s%.15s0%.8s%.15s%c%02d%02d%04d%015lld%110s%.16s %.12s%12s\r\n", ++registro,
                          Zeros, Zeros, Zeros, Zeros, multa ? '2' : '0', multaEm.dia, multaEm.mes, multaEm.ano,
                          multa ? (long long)std::llrint(t.multa * 100) : 0LL, "", Zeros, Zeros, "");
        f.append(b, size_t(n));
    }
    // The batch total adds its own header and trailer to the segments, the file total also those
    // of the file: 30,002 and 30,004 for 10,000 titles.
    const int nt = int(titulos.size());
    n = std::snprintf(b, sizeof b, "23700015%9s%06d%.92s%125s\r\n", "", 3 * nt + 2, Zeros, "");
    f.append(b, size_t(n));
    n = std::snprintf(b, sizeof b, "23799999%9s000001%06d%.6s%205s\r\n", "", 3 * nt + 4, Zeros, "");
    f.append(b, size_t(n));

    // As durable as the model's save: a temporary file beside it, flushed to disk, renamed.
    const std::string temporario = caminho + ".tmp";
    // The temporary name lies in the same directory, so the rename stays within one file system
    // and replaces the target in one step.
    const int fd = ::open(temporario.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    // A short write counts as a failure, and then fsync is not tried.
    bool ok = ::write(fd, f.data(), f.size()) == ssize_t(f.size()) && ::fsync(fd) == 0;
    // close stands first so that the descriptor is released even after a failed write.
    ok = ::close(fd) == 0 && ok;
    // The rename happens only once the data is on disk; after an earlier failure the file at
    // caminho keeps its former content.
    return ok && std::rename(temporario.c_str(), caminho.c_str()) == 0;
}

double Segundos(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    constexpr int kTitulos = 10000;
    // Both files go to this directory, so the two sides write to the same disk, and it is removed
    // at the end.
    QTemporaryDir dir;
    // The headers carry the date and time of the file: one fixed moment for both sides.
    const QDateTime agora(QDate(2026, 12, 18), QTime(10, 20, 30));
    Clock::SetFixed(agora);

    TZUZuBoleto boleto;
    boleto.Banco()->setTipoCobranca(cobBradesco);
    boleto.LayoutRemessa = c240;
    boleto.DirArqRemessa = dir.path();
    boleto.NomeArqRemessa = QStringLiteral("modelo.rem");
    TZUZuCedente* c = boleto.Cedente();
    c->Nome = QStringLiteral("Buffet Alegria Festas Infantis");
    c->setCNPJCPF(QStringLiteral("11222333000181"));
    c->setConta(QStringLiteral("12345"));
    c->ContaDigito = QStringLiteral("6");
    c->setAgencia(QStringLiteral("1234"));
    c->AgenciaDigito = QStringLiteral("0");
    c->Convenio = QStringLiteral("123456");

    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 1; i <= kTitulos; ++i) {
        TZUZuTitulo* t = boleto.CriarTituloNaLista();
        t->NumeroDocumento = QStringLiteral("NF%1").arg(i);
        // Due dates are spread over 2026: title 1 falls on 2 January and title 365 on 1 January.
        t->setVencimento(QDate(2026, 1, 1).addDays(i % 365));
        t->DataDocumento = QDate(2025, 12, 1);
        // Steps of 137 ten-thousandths leave fractions of a cent, so the rounding is exercised,
        // including exact halves such as title 50 with 1006850.
        t->ValorDocumento = Money::fromRaw(1000000 + i * 137);
        t->setCarteira(QStringLiteral("09"));
        t->setNossoNumero(QString::number(i));
        t->SeuNumero = QString::number(i);
        // The accent makes both sides convert a character outside ASCII.
        t->Sacado.NomeSacado = QStringLiteral("Cliente Número %1 da Silva").arg(i);
        t->Sacado.CNPJCPF = QStringLiteral("52998224725");
        t->Sacado.Logradouro = QStringLiteral("Rua das Flores");
        t->Sacado.Numero = QString::number(i % 900);
        t->Sacado.Bairro = QStringLiteral("Centro");
        t->Sacado.Cidade = QStringLiteral("Vitória");
        t->Sacado.UF = QStringLiteral("ES");
        t->Sacado.CEP = QStringLiteral("29000-000");
    }
    // The floor's titles: the same values in plain structures.
    std::vector<TituloPlano> planos;
    planos.reserve(kTitulos);
    // Values are read back from the model, not repeated from the loop above, so fields left unset
    // there, such as fine and interest, reach the floor with the model's own defaults.
    for (const auto& t : boleto.ListadeBoletos()) {
        TituloPlano p;
        p.documento = t->NumeroDocumento.toStdString();
        p.nossoNumero = t->NossoNumero().toStdString();
        p.carteira = t->Carteira().toStdString();
        p.seuNumero = t->SeuNumero.toStdString();
        p.nome = t->Sacado.NomeSacado.toStdString();
        p.logradouro = t->Sacado.Logradouro.toStdString();
        p.numero = t->Sacado.Numero.toStdString();
        p.complemento = t->Sacado.Complemento.toStdString();
        p.bairro = t->Sacado.Bairro.toStdString();
        p.cidade = t->Sacado.Cidade.toStdString();
        p.uf = t->Sacado.UF.toStdString();
        p.cep = t->Sacado.CEP.toStdString();
        p.cpf = t->Sacado.CNPJCPF.toStdString();
        p.especie = t->EspecieDoc.toStdString();
        p.vencimento = Plana(t->Vencimento());
        p.emissao = Plana(t->DataDocumento);
        p.mora = Plana(t->DataMoraJuros);
        p.descontoAte = Plana(t->DataDesconto);
        // Without a fine date the day after the due date is used; it matters only when the
        // percentage is above zero.
        p.multaEm = Plana(t->DataMulta.isValid() ? t->DataMulta : t->Vencimento().addDays(1));
        p.protesto = Plana(t->DataProtesto());
        p.baixa = Plana(t->DataBaixa());
        p.valor = t->ValorDocumento.raw();
        p.valorMora = t->ValorMoraJuros.raw();
        p.desconto = t->ValorDesconto.raw();
        p.iof = t->ValorIOF.raw();
        p.abatimento = t->ValorAbatimento.raw();
        p.multa = t->PercentualMulta;
        p.diasProtesto = t->DiasDeProtesto();
        p.diasCorridos = t->TipoDiasProtesto() == diCorridos;
        p.carac = int(t->CaracTitulo);
        p.aceite = t->Aceite == atSim;
        p.juridica = t->Sacado.Pessoa == pJuridica;
        planos.push_back(std::move(p));
    }
    const CedentePlano cedentePlano{c->Nome.toStdString(), c->CNPJCPF().toStdString(), c->Convenio.toStdString(),
                                    c->Agencia().toStdString(), c->AgenciaDigito.toStdString(), c->Conta().toStdString(),
                                    c->ContaDigito.toStdString(), c->TipoInscricao() == pFisica, int(c->ResponEmissao)};
    const auto t1 = std::chrono::steady_clock::now();
    // The 1 is the remittance number, which the file header carries, so EscrevePiso is given the
    // same one.
    QString arquivo = boleto.GerarRemessa(1);
    const auto t2 = std::chrono::steady_clock::now();
    // The best of five runs of each side, so that other work on the machine weighs on neither.
    double gerar = Segundos(t1, t2);
    for (int i = 0; i < 4; ++i) {
        const auto a = std::chrono::steady_clock::now();
        arquivo = boleto.GerarRemessa(1);
        gerar = std::min(gerar, Segundos(a, std::chrono::steady_clock::now()));
    }

    QFile lido(arquivo);
    if (!lido.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = lido.readAll();
    const qsizetype numLinhas = bytes.count('\n');

    // The floor: the same records formatted with snprintf, written and flushed as durably.
    const std::string piso = QFile::encodeName(dir.filePath(QStringLiteral("piso.rem"))).toStdString();
    double escrever = 0;
    for (int i = 0; i < 5; ++i) {
        const auto a = std::chrono::steady_clock::now();
        if (!EscrevePiso(piso, cedentePlano, planos, 1, agora))
            return 1;
        const double s = Segundos(a, std::chrono::steady_clock::now());
        // The first run sets the value, since a minimum taken against the initial 0 would stay at
        // 0.
        escrever = i == 0 ? s : std::min(escrever, s);
    }

    QFile conferido(QString::fromStdString(piso));
    conferido.open(QIODevice::ReadOnly);
    const QByteArray doPiso = conferido.readAll();
    // The ratio means something only if both sides produced the same bytes, so every column of the
    // layout is checked by this comparison.
    const bool iguais = doPiso == bytes;
    if (!iguais) {
        const QList<QByteArray> a = bytes.split('\n'), b = doPiso.split('\n');
        for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
            if (a[i] != b[i]) {
                // Only the first differing record is shown, counted from 1; one wrong column
                // usually repeats in the records that follow.
                std::fprintf(stderr, "linha %lld difere:\n  modelo: %s\n  piso:   %s\n", (long long)i + 1, a[i].constData(),
                             b[i].constData());
                break;
            }
    }

    const double preencher = Segundos(t0, t1);
    std::printf("CNAB 240 Bradesco, %d titulos, %lld bytes, %lld linhas (arquivos iguais: %s)\n", kTitulos,
                static_cast<long long>(bytes.size()), static_cast<long long>(numLinhas), iguais ? "sim" : "NAO");
    std::printf("preencher o modelo:        %10.0f titulos/s (%.3f s)\n", kTitulos / preencher, preencher);
    std::printf("GerarRemessa pelo modelo:  %10.0f titulos/s (%.3f s)\n", kTitulos / gerar, gerar);
    std::printf("snprintf + fsync (piso):   %10.0f titulos/s (%.3f s)\n", kTitulos / escrever, escrever);
    // Without equal files the ratio against the target is not reported.
    if (iguais) {
        std::printf("razao GerarRemessa / piso: %10.1fx (meta <= 3x)\n", gerar / escrever);
        LinhaDaRazao("GerarRemessa / piso", gerar / escrever, 3);
    }
    std::printf("razao (preencher + gerar) / piso: %.1fx\n", (preencher + gerar) / escrever);
    Clock::SetFixed(QDateTime());
    // A difference also shows in the exit status, so a script that runs the benchmark notices it.
    return iguais ? 0 : 1;
}
