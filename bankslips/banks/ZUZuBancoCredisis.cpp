/*
 * Builds the slips of bank 097 and reads its return files. One string, the twenty-digit nosso
 * número, feeds the barcode and segments P and Q of the CNAB 240 remittance. That remittance is
 * made in order: header, one text of three records per title, then the trailers, whose counts come
 * from how many entries the list already holds. CNAB 400 is left to TZUZuBancoBrasil, with a few
 * small overrides supplying this bank's own values. The CNAB 240 reader rebuilds the title list
 * from segment pairs T and U.
 */
#include "bankslips/banks/ZUZuBancoCredisis.h"

#include <map>

#include "bankslips/ZUZuBoleto.h"
#include "bankslips/banks/ZUZuLayoutComum.h"
#include "platform/Clock.h"

using namespace ZUZu;
using namespace ZUZuLayout;

namespace ZUZuBancoCredisisCpp {

// Gives the two-digit movement code written at column 16 of segments P, Q and R. An occurrence not
// listed here falls to "01", the same answer a plain registration gets, so a new command needs its
// own case before it can be told apart.
QString Movimento240(TZUZuTipoOcorrencia t)
{
    switch (t) {
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaConcederDesconto: return QStringLiteral("07");
    case toRemessaCancelarDesconto: return QStringLiteral("08");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("10");
    case toRemessaDispensarJuros: return QStringLiteral("31");
    case toRemessaAlterarNomeEnderecoSacado: return QStringLiteral("12");
    default: return QStringLiteral("01");
    }
}

// Turns a species abbreviation into its two-digit code from the table of the chosen file form. A
// text found in neither key column comes back unchanged, so a value that is already a code, such
// as "03", passes through intact.
QString Especie(const QString& especie, bool cnab400)
{
    static const std::map<QString, QString> especies240 = {
        {QStringLiteral("DMI"), QStringLiteral("03")}, {QStringLiteral("DSI"), QStringLiteral("05")},
        {QStringLiteral("NP"), QStringLiteral("12")},  {QStringLiteral("RC"), QStringLiteral("17")},
        {QStringLiteral("NE"), QStringLiteral("21")},  {QStringLiteral("NF"), QStringLiteral("23")}};
    static const std::map<QString, QString> especies400 = {
        {QStringLiteral("DMI"), QStringLiteral("03")}, {QStringLiteral("DSI"), QStringLiteral("05")},
        {QStringLiteral("NP"), QStringLiteral("12")},  {QStringLiteral("RC"), QStringLiteral("17")},
        {QStringLiteral("ME"), QStringLiteral("21")},  {QStringLiteral("NF"), QStringLiteral("23")}};
    const auto& m = cnab400 ? especies400 : especies240;
    const auto it = m.find(especie);
    return it == m.end() ? especie : it->second;
}

// A FEBRABAN amount field: 13 whole digits and 2 decimals, that is the cents in 15 digits.
void Valor15(FixedRecord& r, int pos, bool informado, int64_t centavos)
{
    // The flag decides, not the amount: when a charge does not apply its field is filled with
    // zeros whatever the title still holds. With the flag set, 1.25 arrives as 125 cents.
    if (informado)
        r.number(pos, 15, centavos);
    else
        r.zeros(pos, 15);
}

}  // namespace ZUZuBancoCredisisCpp



TZUZuBancoCredisis::TZUZuBancoCredisis(TZUZuBanco* AOwner) : TZUZuBancoBrasil(AOwner)
{
    // These values are set after the TZUZuBancoBrasil constructor has run, so they replace
    // whatever it put in the same fields.
    fpNumero = 97;
    fpDigito = 3;
    fpNome = QStringLiteral("CrediSIS");
    // Six digits is also the width MontarCampoNossoNumero gives the sequence and the width
    // LerRetorno240 reads back, so the three must change together.
    fpTamanhoMaximoNossoNum = 6;
    fpTamanhoAgencia = 4;
    fpTamanhoConta = 12;
    fpTamanhoCarteira = 2;
    fpCodigosMoraAceitos = QStringLiteral("123");
}

int TZUZuBancoCredisis::CalcularTamMaximoNossoNumero(const QString& Carteira, const QString& NossoNumero,
                                                      const QString& Convenio)
{
    // Names TZUZuBancoClass outright, so a rule TZUZuBancoBrasil may have for the width does not
    // apply to this bank. CodOcorrenciaToTipoRemessa below steps past it in the same way.
    return TZUZuBancoClass::CalcularTamMaximoNossoNumero(Carteira, NossoNumero, Convenio);
}

TZUZuTipoOcorrencia TZUZuBancoCredisis::CodOcorrenciaToTipoRemessa(int CodOcorrencia)
{
    return TZUZuBancoClass::CodOcorrenciaToTipoRemessa(CodOcorrencia);
}

// Modulo 11, weights 2 to 9 from the rightmost digit: remainder 0 gives "1", 1 gives
// "0", any other remainder r gives 11 - r.
QString TZUZuBancoCredisis::CalcularDigitoVerificador(TZUZuTitulo* t)
{
    // fpModulo is a member that outlives the call, so the weights and the document are set again
    // for each title before Calcular runs.
    fpModulo.CalculoPadrao();
    fpModulo.MultiplicadorInicial = 2;
    fpModulo.MultiplicadorFinal = 9;
    fpModulo.Documento = t->NossoNumero();
    fpModulo.Calcular();
    // Takes the raw sum because the mapping of remainders 0 and 1 is done here. For 123456 the sum
    // is 12+15+16+15+12+7 = 77, remainder 0, digit "1"; for 000006 it is 12, remainder 1, digit
    // "0"; for 000001 it is 2, digit "9".
    const int r = fpModulo.SomaDigitos % 11;
    if (r == 0)
        return QStringLiteral("1");
    if (r == 1)
        return QStringLiteral("0");
    // The remainder is 2 to 10 here, so the result is 9 down to 1 and stays a single character,
    // which the fixed width of the nosso número needs.
    return QString::number(11 - r);
}

QString TZUZuBancoCredisis::MontarCampoNossoNumero(TZUZuTitulo* t)
{
    TZUZuCedente* ced = Cedente();
    // Bank (3), check digit (1), agency (4), convênio (6) and sequence (6) make 20 digits. Agency
    // 1234, convênio 56789 and sequence 123456 give 097 1 1234 056789 123456. The digit covers the
    // sequence alone, not the agency or the convênio.
    return ZeroFill(fpNumero, 3) + CalcularDigitoVerificador(t) + ZeroFill(OnlyNumber(ced->Agencia()), 4)
        + ZeroFill(OnlyNumber(ced->Convenio), 6) + ZeroFill(t->NossoNumero(), 6);
}

QString TZUZuBancoCredisis::MontarCodigoBarras(TZUZuTitulo* t)
{
    // Five zeros and the twenty digits fill the 25 positions of the barcode's free field.
    return CodigoBarrasComDigito(this, ZeroFill(fpNumero, 3), t, QStringLiteral("00000") + MontarCampoNossoNumero(t),
                                 fpNome);
}

// ---------------------------------------------------------------------------
// CNAB 240

QString TZUZuBancoCredisis::GerarRegistroHeader240(int NumeroRemessa)
{
    TZUZuCedente* ced = Cedente();
    const QString insc = ced->TipoInscricao() == pJuridica ? QStringLiteral("2") : QStringLiteral("1");
    // The clock is read once, so the file header and the lot header carry the same date even when
    // midnight passes between them.
    const QDateTime agora = Clock::Now();

    FixedRecord a = RegistroCnab(240, QStringLiteral("Header de arquivo"));
    // Each call gives a column counted from 1 and a width, and the fields must meet without gap or
    // overlap up to column 240. Moving one means shifting all those after it.
    a.number(1, 3, fpNumero).literal(4, QStringLiteral("0000")).literal(8, QStringLiteral("0")).blanks(9, 9)
        .literal(18, insc).number(19, 14, OnlyNumber(ced->CNPJCPF())).number(33, 20, ced->Convenio)
        .number(53, 5, ced->Agencia()).blanks(58, 1).number(59, 12, OnlyNumber(ced->Conta()))
        .text(71, 1, Primeiro(ced->ContaDigito, u'0')).blanks(72, 1)
        .text(73, 30, RemoveAccents(ced->Nome).toUpper()).text(103, 30, QStringLiteral("097CENTRALCREDI"))
        .blanks(133, 10).literal(143, QStringLiteral("1")).date(144, 8, agora.date(), QStringLiteral("ddMMyyyy"))
        .text(152, 6, agora.time().toString(QStringLiteral("HHmmss"))).number(158, 6, NumeroRemessa)
        .literal(164, QStringLiteral("101")).blanks(167, 5).blanks(172, 20).blanks(192, 20).blanks(212, 11)
        .literal(223, QStringLiteral("CSP")).blanks(226, 3).blanks(229, 2).blanks(231, 10);

    FixedRecord l = RegistroCnab(240, QStringLiteral("Header de lote"));
    // The registration number takes 15 columns here against 14 in the file header, so the convênio
    // and the fields after it start one column later.
    l.number(1, 3, fpNumero).literal(4, QStringLiteral("0001")).literal(8, QStringLiteral("1"))
        .literal(9, QStringLiteral("R")).literal(10, QStringLiteral("01")).blanks(12, 2)
        .literal(14, QStringLiteral("060")).blanks(17, 1).literal(18, insc)
        .number(19, 15, OnlyNumber(ced->CNPJCPF())).number(34, 20, ced->Convenio).number(54, 5, ced->Agencia())
        .blanks(59, 1).number(60, 12, OnlyNumber(ced->Conta())).text(72, 1, Primeiro(ced->ContaDigito, u'0'))
        .blanks(73, 1).text(74, 30, ced->Nome).blanks(104, 40).blanks(144, 40).number(184, 8, NumeroRemessa)
        .date(192, 8, agora.date(), QStringLiteral("ddMMyyyy")).blanks(200, 8).blanks(208, 33);
    // Both headers go back as one text, hence one entry of the remittance list; the trailer counts
    // rely on that.
    return a.toString() + CRLF + l.toString();
}

QString TZUZuBancoCredisis::GerarRegistroTransacao240(TZUZuTitulo* t)
{
    TZUZuCedente* ced = Cedente();
    // The title's position in the list gives its record numbers: index 0 takes 1, 2 and 3, index 1
    // takes 4, 5 and 6.
    const int i = IndiceTitulo(ZUZuBoleto(), t);
    const QString mov = ZUZuBancoCredisisCpp::Movimento240(t->OcorrenciaOriginal.Tipo);
    // Checked before the title is altered and before any record is built, since Movimento240 gives
    // "01" to occurrences it does not know.
    RecusarOcorrenciaSemCodigo(mov, t, 240, fpNome);
    const QString nosso = MontarCampoNossoNumero(t);

    QString emissao;
    switch (ced->ResponEmissao) {
    case tbCliEmite: emissao = QStringLiteral("22"); break;
    case tbBancoEmite: emissao = QStringLiteral("11"); break;
    case tbBancoReemite: emissao = QStringLiteral("41"); break;
    case tbBancoNaoReemite: emissao = QStringLiteral("52"); break;
    }
    // The code is stored back in the title, so "DMI" reads "03" afterwards. Generating again is
    // harmless because Especie leaves "03" as it is.
    t->EspecieDoc = ZUZuBancoCredisisCpp::Especie(t->EspecieDoc, false);

    const bool juros = Positivo(t->ValorMoraJuros);
    const bool desconto = Positivo(t->ValorDesconto);
    // Three cases: "0" without a discount, "1" with a discount and a valid date, "3" with a
    // discount but no date.
    QString codDesconto = QStringLiteral("0");
    if (desconto)
        codDesconto = t->DataDesconto.isValid() ? QStringLiteral("1") : QStringLiteral("3");
    QString codProtesto = QStringLiteral("3");
    if (t->DataProtesto().isValid())
        codProtesto = t->TipoDiasProtesto() == diCorridos ? QStringLiteral("1") : QStringLiteral("2");
    // Stays 0 unless the protest date falls after the due date, so the count never goes negative.
    // Due on the 10th with protest on the 15th gives 5; the field has two columns.
    int64_t diasProtesto = 0;
    if (t->DataProtesto().isValid() && t->Vencimento().isValid() && t->DataProtesto() > t->Vencimento())
        diasProtesto = DiasEntre(t->Vencimento(), t->DataProtesto());

    FixedRecord p = RegistroCnab(240, QStringLiteral("Segmento P"));
    p.number(1, 3, fpNumero).literal(4, QStringLiteral("0001")).literal(8, QStringLiteral("3"))
        .number(9, 5, 3 * i + 1).literal(14, QStringLiteral("P")).blanks(15, 1).literal(16, mov)
        .number(18, 5, ced->Agencia()).blanks(23, 1).number(24, 12, ced->Conta())
        .text(36, 1, Primeiro(ced->ContaDigito, u'0')).blanks(37, 1).text(38, 20, nosso)
        .literal(58, QStringLiteral("1")).literal(59, QStringLiteral("1")).blanks(60, 1).literal(61, emissao)
        .text(63, 15, t->NumeroDocumento).date(78, 8, t->Vencimento(), QStringLiteral("ddMMyyyy"))
        .number(86, 15, Centavos(t->ValorDocumento)).number(101, 5, ced->Agencia()).blanks(106, 1)
        .text(107, 2, t->EspecieDoc).text(109, 1, t->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"))
        .date(110, 8, t->DataDocumento, QStringLiteral("ddMMyyyy"))
        .text(118, 1, juros ? QStringLiteral("1") : QStringLiteral("3"))
        .date(119, 8, juros ? t->InicioJuros() : QDate(), QStringLiteral("ddMMyyyy"));
    ZUZuBancoCredisisCpp::Valor15(p, 127, juros, Centavos(t->ValorMoraJuros));
    p.text(142, 1, codDesconto).date(143, 8, desconto ? t->DataDesconto : QDate(), QStringLiteral("ddMMyyyy"));
    ZUZuBancoCredisisCpp::Valor15(p, 151, desconto, Centavos(t->ValorDesconto));
    p.blanks(166, 15).blanks(181, 15).text(196, 25, t->SeuNumero).text(221, 1, codProtesto)
        .number(222, 2, diasProtesto).blanks(224, 1).blanks(225, 3).literal(228, QStringLiteral("09"))
        .blanks(230, 10).blanks(240, 1);

    const TZUZuSacado& s = t->Sacado;
    // Filled to eight digits first so that the split into five and three falls in the right place:
    // 1234567 becomes 01234567, then 01234 and 567.
    const QString cep = ZeroFill(OnlyNumber(s.CEP), 8);
    FixedRecord q = RegistroCnab(240, QStringLiteral("Segmento Q"));
    // Columns 210 to 212 already hold the bank number, so the nosso número follows without its
    // first three digits.
    q.number(1, 3, fpNumero).literal(4, QStringLiteral("0001")).literal(8, QStringLiteral("3"))
        .number(9, 5, 3 * i + 2).literal(14, QStringLiteral("Q")).blanks(15, 1).literal(16, mov)
        .text(18, 1, s.Pessoa == pJuridica ? QStringLiteral("2") : QStringLiteral("1"))
        .number(19, 15, OnlyNumber(s.CNPJCPF)).text(34, 40, s.NomeSacado)
        .text(74, 40, s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Complemento)
        .text(114, 15, s.Bairro).number(129, 5, cep.left(5)).number(134, 3, cep.mid(5, 3)).text(137, 15, s.Cidade)
        .text(152, 2, s.UF).blanks(154, 1).blanks(155, 15).blanks(170, 40).text(210, 3, ZeroFill(fpNumero, 3))
        .text(213, 20, nosso.mid(3)).blanks(233, 8);

    // The fine is dated by its own date.
    const bool multa = t->PercentualMulta > 0;
    FixedRecord r = RegistroCnab(240, QStringLiteral("Segmento R"));
    // Segment R is written even when there is no fine, with code "0" and a zero amount, because
    // the record numbers and the trailer counts assume three records per title.
    r.number(1, 3, fpNumero).literal(4, QStringLiteral("0001")).literal(8, QStringLiteral("3"))
        .number(9, 5, 3 * i + 3).literal(14, QStringLiteral("R")).blanks(15, 1).literal(16, mov).zeros(18, 48)
        // A fixed fine is an amount: code "1", or the bank would charge it as a percentage.
        .text(66, 1, multa ? (t->MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2")) : QStringLiteral("0"))
        .date(67, 8, multa ? t->DataMulta : QDate(), QStringLiteral("ddMMyyyy"));
    // One field serves both kinds of fine, with two decimals either way: 2% is written as 200 and
    // a fixed fine of 15.00 as 1500. The code at column 66 tells them apart.
    ZUZuBancoCredisisCpp::Valor15(r, 75, multa, Centesimos(t->PercentualMulta));
    r.blanks(90, 110).blanks(200, 8).blanks(208, 33);

    return p.toString() + CRLF + q.toString() + CRLF + r.toString();
}

QString TZUZuBancoCredisis::GerarRegistroTrailler240(QStringList& ARemessa)
{
    // Counts list entries, not lines: one for the pair of headers and one for each title.
    const int n = int(ARemessa.size());
    FixedRecord l = RegistroCnab(240, QStringLiteral("Trailer de lote"));
    // Lot records are the lot header, three per title and this trailer: 3(n - 1) + 2, that is 3n -
    // 1. Two titles make n = 3 and a count of 8.
    l.number(1, 3, fpNumero).literal(4, QStringLiteral("0001")).literal(8, QStringLiteral("5")).blanks(9, 9)
        .number(18, 6, 3 * n - 1).zeros(24, 6).zeros(30, 17).blanks(47, 69).blanks(116, 8).blanks(124, 117);
    FixedRecord a = RegistroCnab(240, QStringLiteral("Trailer de arquivo"));
    // The file total adds the file header and this trailer to the lot's count: with two titles, 3
    // * 2 + 4 = 10.
    a.number(1, 3, fpNumero).literal(4, QStringLiteral("9999")).literal(8, QStringLiteral("9")).blanks(9, 9)
        .literal(18, QStringLiteral("000001")).number(24, 6, 3 * (n - 1) + 4).blanks(30, 6).blanks(36, 205);
    return l.toString() + CRLF + a.toString();
}

// ---------------------------------------------------------------------------
// CNAB 400: the Banco do Brasil records with this bank's name, species and fine codes

QString TZUZuBancoCredisis::NomeBancoHeader400()
{
    return QStringLiteral("097CENTRALCRED");
}

QString TZUZuBancoCredisis::EspecieDetalhe400(const QString& especie)
{
    // Unlike the CNAB 240 path, this leaves the title's own species untouched and only returns the
    // code.
    return ZeroFill(ZUZuBancoCredisisCpp::Especie(especie, true), 2);
}

QString TZUZuBancoCredisis::CodigoMulta400(TZUZuTitulo* t)
{
    // The fine line of this bank holds only a percentage.
    ExigirMultaPercentual(t, 400, fpNome);
    return t->PercentualMulta > 0 ? QStringLiteral("2") : QStringLiteral("9");
}

// ---------------------------------------------------------------------------
// Return files

void TZUZuBancoCredisis::LerRetorno400(QStringList& ARetorno)
{
    // The readers widen the nosso número while they read; new titles keep this
    // layout's width afterwards.
    GuardaTamanhoNossoNumero guarda(this);
    // The guard is a named local so that it lives until this call ends, whether by return or by
    // exception.
    TZUZuBancoBrasil::LerRetorno400(ARetorno);
}

void TZUZuBancoCredisis::LerRetorno240(QStringList& ARetorno)
{
    TZUZuBoleto* b = ZUZuBoleto();
    TZUZuCedente* ced = Cedente();
    // The list must hold at least one line, since first() requires a non-empty list.
    const QString& h = ARetorno.first();
    ConferirBancoRetorno240(h, fpNumero, b->NomeArqRetorno, fpNome);

    b->DataArquivo = DataDDMMAAAA(h, 144);
    b->NumeroArquivo = Inteiro(h, 158, 6);
    // A person's CPF comes zero-filled to the width of a CNPJ.
    const QString inscricao = InscricaoDoArquivo(Campo(h, 19, 14), PessoaDoArquivo(Inteiro(h, 18, 1)));
    // When the payee is not to be taken from the file, a different registration number stops the
    // reading before the payee or the title list is changed. The file date and number have already
    // been stored by then.
    if (!b->LeCedenteRetorno && inscricao != OnlyNumber(ced->CNPJCPF()))
        RaiseBoleto(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    // The kind first: the number is checked as what it is.
    ced->setTipoInscricao(Campo(h, 18, 1) == QLatin1String("1") ? pFisica : pJuridica);
    if (b->LeCedenteRetorno) {
        ced->Nome = Campo(h, 73, 30).trimmed();
        ced->setCNPJCPF(inscricao);
        QString conv = Campo(h, 33, 9);
        // An all-zero field ends as empty text, and the loop stops there because empty text starts
        // with nothing.
        while (conv.startsWith(QLatin1Char('0')))
            conv.remove(0, 1);
        ced->Convenio = conv.trimmed();
        ced->setAgencia(Campo(h, 53, 5).trimmed());
        ced->AgenciaDigito = Campo(h, 58, 1).trimmed();
        ced->setConta(Campo(h, 59, 12).trimmed());
        ced->ContaDigito = Campo(h, 71, 1).trimmed();
    }

    // Titles already in the list are dropped, but only once the header has passed its checks.
    b->ListadeBoletos().Clear();
    TZUZuTitulo* t = nullptr;
    // The first and last lines are left out as the file's header and trailer; the test of column 8
    // then skips lot headers and lot trailers.
    for (int i = 1; i < int(ARetorno.size()) - 1; ++i) {
        const QString& l = ARetorno[i];
        if (Campo(l, 8, 1) != QLatin1String("3"))
            continue;
        const QString segmento = Campo(l, 14, 1);
        if (segmento == QLatin1String("T")) {
            t = b->CriarTituloNaLista();
            t->SeuNumero = Campo(l, 106, 25);
            t->NumeroDocumento = Campo(l, 59, 15);
            t->setCarteira(Campo(l, 58, 1));
            t->setVencimento(DataDDMMAAAA(l, 74));
            t->ValorDocumento = Valor(l, 82, 15);
            // The twenty-digit number starts at column 38 and its first 14 digits are bank, check
            // digit, agency and convênio, so the sequence is at 38 + 14 = 52.
            t->setNossoNumero(Campo(l, 52, 6));
            t->ValorDespesaCobranca = Valor(l, 199, 15);
            t->OcorrenciaOriginal.LerCodigo(Inteiro(l, 16, 2));
            LerMotivosSegmentoT(this, t, l, 222, false);
            // Must come after the nosso número is set, as that is what stands in for an empty
            // document number.
            if (t->NumeroDocumento.trimmed().isEmpty())
                t->NumeroDocumento = t->NossoNumero();
        } else if (segmento == QLatin1String("U") && t) {
            // Segment U has its amounts added to the title of the latest segment T, so the order
            // of lines matters; a U before the first T is ignored.
            LerValoresSegmentoU(t, l);
            t->ValorOutrasDespesas = Valor(l, 108, 15);
            t->ValorOutrosCreditos = Valor(l, 123, 15);
        }
    }
}

// ---------------------------------------------------------------------------
// Occurrence codes: those of Banco do Brasil, with a refused entry "03" in both file
// forms and no code of its own for a refused command.

QString TZUZuBancoCredisis::TipoOCorrenciaToCod(TZUZuTipoOcorrencia t)
{
    if (t == toRetornoRegistroRecusado)
        return QStringLiteral("03");
    // The layout set for the remittance decides here: under CNAB 240 a refused command goes on to
    // the Banco do Brasil table.
    if (t == toRetornoComandoRecusado && ZUZuBoleto()->LayoutRemessa != c240)
        return QStringLiteral("02");
    return TZUZuBancoBrasil::TipoOCorrenciaToCod(t);
}
