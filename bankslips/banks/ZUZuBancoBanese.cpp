/*
 * Writes the CNAB 240 remittance of bank 047, reads its 240-column return and builds the number,
 * account and key fields for the slip. A remittance runs in order: GerarRegistroHeader240 zeroes
 * the totals, GerarRegistroTransacao240 adds one title's value and its three segments, and
 * GerarRegistroTrailler240 writes those totals and zeroes them again. On return, a T line creates
 * a title and the U and W lines after it complete that same title. Behaviour not defined here
 * comes from the Banestes class it derives from.
 */
#include "bankslips/banks/ZUZuBancoBanese.h"

#include <iterator>

#include "bankslips/ZUZuBoleto.h"
#include "bankslips/banks/ZUZuLayoutComum.h"
#include "platform/Clock.h"

using namespace ZUZu;
using namespace ZUZuLayout;

namespace ZUZuBancoBanese {

// Modulo 11 with weights 2 to 13 from the rightmost digit; 0 for the remainders 0 and 1.
int DigitoNossoNumero(const QString& digitos)
{
    // For 000000012 the sum is 2*2 + 1*3 = 7, so the digit is 11 - 7 = 4. Zeros on the left add
    // nothing, so a padded and an unpadded number get the same digit. No digits at all give 0.
    int soma = 0;
    int peso = 2;
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        soma += digitos.at(i).digitValue() * peso;
        peso = peso == 13 ? 2 : peso + 1;
    }
    const int r = soma % 11;
    // Remainder 1 would give 10, which does not fit one position, and remainder 0 would give 11;
    // both become 0.
    return r < 2 ? 0 : 11 - r;
}

// The account read as a number in eight digits (a longer number keeps its first eight).
QString Conta8(const QString& conta)
{
    // Reading the text as a number drops its zeros on the left: 000012345, nine characters,
    // becomes 00012345. Text that does not convert gives eight zeros.
    return ZeroFill(QString::number(ZUZu::StrToIntDef(conta.trimmed(), 0)), 8);
}

QString Especie240(const QString& especie)
{
    // The code is the position in this table counted from 1: DM is 02, CPR is 25. Inserting or
    // moving an entry changes the code of those after it, so the order must stay.
    static const char* const codigos[] = {"CH", "DM", "DMI", "DS", "DSI", "DR", "LC", "NCC", "NCE", "NCI", "NCR", "NP", "NPR",
                                          "TM", "TS", "NS", "RC", "FAT", "ND", "AP", "ME", "PC", "NF", "DD", "CPR"};
    const QString e = especie.trimmed().toUpper();
    for (int i = 0; i < int(std::size(codigos)); ++i)
        if (e == QLatin1String(codigos[i]))
            return ZeroFill(i + 1, 2);
    return QStringLiteral("99");
}

QString Inscricao(TZUZuPessoaCedente p)
{
    // Anything other than pFisica is written as 2; LerRetorno240 reads the field the other way
    // round, with 1 as pFisica and the rest as pJuridica.
    return p == pFisica ? QStringLiteral("1") : QStringLiteral("2");
}

}  // namespace ZUZuBancoBanese

using namespace ZUZuBancoBanese;

// The Banestes constructor runs first, so the assignments here replace what it set for the same
// fields.
TZUZuBancoBanese::TZUZuBancoBanese(TZUZuBanco* AOwner) : TZUZuBancoBanestes(AOwner)
{
    fpDiasMaximosBaixa240 = 999;  // segment P's write-off days: three digits
    fpNumero = 47;
    fpDigito = 7;
    fpNome = QStringLiteral("Banese");
    fpTamanhoMaximoNossoNum = 9;
    fpTamanhoAgencia = 2;
    // Nine covers the eight digits of Conta8 plus the account's check digit, which
    // CalcularCampoASBACE cuts to this size.
    fpTamanhoConta = 9;
    fpTamanhoCarteira = 2;
}

QString TZUZuBancoBanese::CalcularDigitoVerificador(TZUZuTitulo* t)
{
    return QString::number(DigitoNossoNumero(OnlyNumber(t->NossoNumero())));
}

QString TZUZuBancoBanese::CalcularCampoASBACE(TZUZuTitulo* t)
{
    TZUZuCedente* c = Cedente();
    TZUZuBanco* banco = ZUZuBanco();
    // The account digit is joined before the cut, so it stays in the key only while the configured
    // size is at least nine.
    const QString conta = (Conta8(c->Conta()) + c->ContaDigito).trimmed().left(banco->TamanhoConta()).trimmed();
    const QString nosso = t->NossoNumero().trimmed().left(banco->TamanhoMaximoNossoNum()).trimmed();
    // Agency and number are joined without filling, so the key's length depends on them. A
    // two-digit agency, nine characters of account, nine of number and 047 make 23, and the two
    // check digits bring it to 25.
    const QString k = c->Agencia().trimmed() + conta + nosso + ZeroFill(fpNumero, 3);
    return k + ZUZuLayout::CalculaDigitosChaveASBACE(k);
}

QString TZUZuBancoBanese::MontarCampoNossoNumero(TZUZuTitulo* t)
{
    // Built from the digits themselves, so that no number is lost to an integer's range
    // and a number that fills the nine digits keeps its check digit.
    QString digitos = OnlyNumber(t->NossoNumero().trimmed()) + CalcularDigitoVerificador(t).trimmed();
    // Zeros are dropped and then put back up to nine, so the check digit takes the place of one
    // zero: 000000012 with digit 4 becomes 000000124. The size test keeps a last zero when the
    // number is all zeros.
    while (digitos.size() > 1 && digitos.startsWith(QLatin1Char('0')))
        digitos.remove(0, 1);
    // Justifying does not cut a longer text: 123456789 has check digit 0 and leaves as the ten
    // digits 1234567890.
    return digitos.rightJustified(fpTamanhoMaximoNossoNum, QLatin1Char('0'));
}

QString TZUZuBancoBanese::MontarCampoCodigoCedente(TZUZuTitulo*)
{
    TZUZuCedente* c = Cedente();
    return c->Agencia() + QLatin1Char('/') + Conta8(c->Conta()) + c->ContaDigito;
}

// Unlike MontarCampoNossoNumero it keeps the zeros on the left, so the result has ten positions
// for a number of up to nine digits: 000000012 gives 0000000124.
QString TZUZuBancoBanese::CampoNossoNumero400(TZUZuTitulo* t)
{
    // The nine digits of the number and its check digit.
    return ZeroFill(OnlyNumber(t->NossoNumero()), 9) + CalcularDigitoVerificador(t);
}

QString TZUZuBancoBanese::GerarRegistroHeader240(int NumeroRemessa)
{
    // A remittance that stopped before its trailer leaves nothing for the next one.
    fValorTotalDocs = Money();
    fQtRegLote = 0;
    fRegLote = 0;

    TZUZuCedente* c = Cedente();
    const QDateTime agora = Clock::Now();
    // Both headers use this same five-digit agency text, so they cannot differ.
    const QString agencia = ZeroFill(OnlyNumber(c->Agencia()), 5);
    FixedRecord a = RegistroCnab(240, QStringLiteral("Header de arquivo"));
    a.number(1, 3, fpNumero).literal(4, QStringLiteral("00000")).blanks(9, 9).literal(18, Inscricao(c->TipoInscricao()))
        .text(19, 14, ZeroFill(OnlyNumber(c->CNPJCPF()), 14)).text(33, 20, ZeroFill(c->Convenio, 20))
        .text(53, 5, agencia).text(58, 1, ZeroFill(c->AgenciaDigito, 1)).text(59, 12, ZeroFill(c->Conta(), 12))
        .text(71, 1, ZeroFill(c->ContaDigito, 1)).blanks(72, 1).text(73, 30, c->Nome).text(103, 30, QStringLiteral("BANESE"))
        .blanks(133, 10).literal(143, QStringLiteral("1")).date(144, 8, agora.date(), QStringLiteral("ddMMyyyy"))
        .text(152, 6, agora.time().toString(QStringLiteral("hhmmss"))).number(158, 6, NumeroRemessa)
        .literal(164, QStringLiteral("10100000")).blanks(172, 20)
        .textRight(192, 20, ZUZuBoleto()->Homologacao ? QStringLiteral("REMESSA-TESTE") : QStringLiteral("REMESSA-PRODUCAO"))
        .blanks(212, 29);
    // The payee's document takes 15 digits here against 14 in the file header, so the fields from
    // the convênio to the name start one column later than there.
    FixedRecord l = RegistroCnab(240, QStringLiteral("Header de lote"));
    l.number(1, 3, fpNumero).literal(4, QStringLiteral("00011R01")).blanks(12, 2).literal(14, QStringLiteral("060"))
        .blanks(17, 1).literal(18, Inscricao(c->TipoInscricao())).text(19, 15, ZeroFill(OnlyNumber(c->CNPJCPF()), 15))
        .text(34, 20, ZeroFill(c->Convenio, 20)).text(54, 5, agencia).text(59, 1, ZeroFill(c->AgenciaDigito, 1))
        .text(60, 12, ZeroFill(c->Conta(), 12)).text(72, 1, ZeroFill(c->ContaDigito, 1)).blanks(73, 1)
        .textRight(74, 30, c->Nome).blanks(104, 80).number(184, 8, NumeroRemessa)
        .date(192, 8, agora.date(), QStringLiteral("ddMMyyyy")).zeros(200, 8).blanks(208, 33);
    // Both headers leave as one string. The batch trailer depends on this when it counts titles
    // from the size of the list.
    return a.toString() + CRLF + l.toString();
}

QString TZUZuBancoBanese::GerarRegistroTransacao240(TZUZuTitulo* t)
{
    // Every segment of this file carries the movement "01": an instruction for a title
    // already registered would reach the bank as a new registration.
    if (t->OcorrenciaOriginal.Tipo != toRemessaRegistrar)
        RaiseBoleto(QStringLiteral("O layout CNAB240 do %1 só registra títulos: a ocorrência \"%2\" do título %3 "
                                   "não pode ser enviada.")
                        .arg(fpNome, TipoOcorrenciaDescricaoPadrao(t->OcorrenciaOriginal.Tipo), t->NossoNumero()));

    TZUZuCedente* c = Cedente();
    const TZUZuSacado& s = t->Sacado;
    const TZUZuSacadoAvalista& av = s.SacadoAvalista;
    // The refusals further down come after these additions, so a title stopped there has already
    // been added; the reset in GerarRegistroHeader240 keeps it out of the next remittance.
    fValorTotalDocs = fValorTotalDocs + t->ValorDocumento;
    // Advances once per title, and segments P, Q and R of the title carry the same number.
    // fQtRegLote advances once per segment instead.
    ++fRegLote;
    const QString movimento = TipoOcorrenciaToCodRemessa(t->OcorrenciaOriginal.Tipo);
    const QString agencia = ZeroFill(OnlyNumber(c->Agencia()), 5);

    // The record takes the nosso número from its third digit on: a number whose first two
    // digits are not zeros would be registered as another one.
    const QString todosDigitos = OnlyNumber(t->NossoNumero());
    // Compares the zeros among the first two digits with how many digits there are, so shorter
    // numbers are covered too: 001234567 passes and 120000001 is refused, as is a lone 7. A number
    // without digits passes and is sent as twenty zeros.
    if (todosDigitos.left(2).count(QLatin1Char('0')) != todosDigitos.left(2).size())
        RaiseBoleto(QStringLiteral("O nosso número %1 não cabe no arquivo CNAB240 do %2, que o leva a partir do terceiro "
                                   "dígito: o título seria registrado com outro número.")
                        .arg(t->NossoNumero(), fpNome));
    const QString digitosNosso = todosDigitos.mid(2).left(17);
    const bool juros = Positivo(t->ValorMoraJuros);
    const bool desconto = Positivo(t->ValorDesconto);
    // A code set on the title wins, cut to its first character. Without one, 1 goes with an
    // interest amount and 3 without.
    const QString codigoJuros = t->CodigoMora().isEmpty() ? (juros ? QStringLiteral("1") : QStringLiteral("3"))
                                                          : t->CodigoMora().left(1);
    // Requires both a date and a positive number of days; otherwise the segment carries code 3 and
    // 00 days.
    const bool protesto = t->DataProtesto().isValid() && t->DataProtesto() > DateZero() && t->DiasDeProtesto() > 0;
    // Two digits: a longer term is refused, never cut to its first two digits.
    if (protesto)
        TZUZuTitulo::ExigirPrazoProtesto(t->DiasDeProtesto(), fpDiasMaximosProtesto);
    const bool comBaixa = t->DataBaixa().isValid() && t->DataBaixa() > DateZero();
    // Looks at the protest date alone, not at the days, because it decides the write-off code and
    // not the protest fields.
    const bool protestoDepois = t->DataProtesto().isValid() && t->DataProtesto() > DateZero()
        && t->DataProtesto() > t->Vencimento();
    // Code 2 needs a protest after the due date and no write-off after it. In that case the days
    // below stay at 060, since no write-off term can be computed.
    const QString codigoBaixa = protestoDepois && (!comBaixa || t->DataBaixa() <= t->Vencimento()) ? QStringLiteral("2")
                                                                                                 : QStringLiteral("1");
    // Three digits: a longer term is refused, never cut to its first three digits.
    if (comBaixa && t->DataBaixa() > t->Vencimento())
        TZUZuTitulo::ExigirPrazoBaixa(int(t->Vencimento().daysTo(t->DataBaixa())), fpDiasMaximosBaixa240);
    // A write-off 30 days after the due date gives 030; without a write-off date, or with one not
    // after the due date, the term is 060.
    const QString diasBaixa = comBaixa && t->DataBaixa() > t->Vencimento()
        ? ZeroFill(QString::number(t->Vencimento().daysTo(t->DataBaixa())), 3) : QStringLiteral("060");
    // The document number stands in for an empty SeuNumero. The field is filled with zeros on the
    // left, so if both are empty it goes out as 25 zeros, a case LerRetorno240 recognises when it
    // reads such a field.
    const QString seuNumero = t->SeuNumero.isEmpty() ? t->NumeroDocumento : t->SeuNumero;

    FixedRecord p = RegistroCnab(240, QStringLiteral("Segmento P"));
    p.number(1, 3, fpNumero).literal(4, QStringLiteral("00013")).number(9, 5, fRegLote).literal(14, QStringLiteral("P"))
        .blanks(15, 1).text(16, 2, movimento).text(18, 5, agencia).text(23, 1, ZeroFill(c->AgenciaDigito, 1))
        .text(24, 12, ZeroFill(c->Conta(), 12)).text(36, 1, ZeroFill(c->ContaDigito, 1)).blanks(37, 1)
        .text(38, 20, digitosNosso.isEmpty() ? QString(20, QLatin1Char('0')) : ZeroFill(digitosNosso, 20))
        .literal(58, QStringLiteral("11122")).text(63, 15, t->NumeroDocumento)
        .date(78, 8, t->Vencimento(), QStringLiteral("ddMMyyyy")).number(86, 15, Centavos(t->ValorDocumento))
        .zeros(101, 5).blanks(106, 1).textRight(107, 2, Especie240(t->EspecieDoc))
        .literal(109, t->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"))
        .date(110, 8, t->DataDocumento, QStringLiteral("ddMMyyyy")).text(118, 1, codigoJuros)
        .date(119, 8, juros && t->DataMoraJuros.isValid() && t->DataMoraJuros > DateZero() ? t->InicioJuros() : QDate(),
              QStringLiteral("ddMMyyyy"))
        .number(127, 15, juros ? Centavos(t->ValorMoraJuros) : 0).literal(142, desconto ? QStringLiteral("1") : QStringLiteral("0"))
        .date(143, 8, desconto ? t->DataDesconto : QDate(), QStringLiteral("ddMMyyyy"))
        .number(151, 15, desconto ? Centavos(t->ValorDesconto) : 0).number(166, 15, Centavos(t->ValorIOF))
        .number(181, 15, Centavos(t->ValorAbatimento)).text(196, 25, ZUZu::PadLeft(seuNumero, 25, QLatin1Char('0')))
        .literal(221, protesto ? QStringLiteral("1") : QStringLiteral("3"))
        .text(222, 2, protesto ? ZeroFill(QString::number(t->DiasDeProtesto()), 2) : QStringLiteral("00"))
        .literal(224, codigoBaixa).text(225, 3, diasBaixa).literal(228, QStringLiteral("09"))
        .zeros(230, 10).literal(240, QStringLiteral("1"));
    ++fQtRegLote;

    // No guarantor name means type 0, whatever person type is set; with a name, types other than
    // pJuridica are sent as 1.
    const QString tipoAval = av.NomeAvalista.isEmpty() ? QStringLiteral("0")
                                                       : av.Pessoa == pJuridica ? QStringLiteral("2") : QStringLiteral("1");
    FixedRecord q = RegistroCnab(240, QStringLiteral("Segmento Q"));
    q.number(1, 3, fpNumero).literal(4, QStringLiteral("00013")).number(9, 5, fRegLote).literal(14, QStringLiteral("Q"))
        .blanks(15, 1).text(16, 2, movimento).literal(18, s.Pessoa == pJuridica ? QStringLiteral("2") : QStringLiteral("1"))
        .text(19, 15, ZeroFill(OnlyNumber(s.CNPJCPF), 15)).textRight(34, 40, s.NomeSacado)
        .textRight(74, 40, s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Complemento)
        .textRight(114, 15, s.Bairro).text(129, 8, ZeroFill(OnlyNumber(s.CEP), 8)).textRight(137, 15, s.Cidade)
        .textRight(152, 2, s.UF).literal(154, tipoAval).text(155, 15, ZeroFill(OnlyNumber(av.CNPJCPF), 15))
        .textRight(170, 40, av.NomeAvalista).zeros(210, 3).zeros(213, 20).blanks(233, 8);
    ++fQtRegLote;

    // Segment R is written even without a fine, with code 0 and an empty date, so a title always
    // gives three records and the trailer's arithmetic stays simple.
    const bool multa = t->PercentualMulta > 0;
    // A fine without its own date starts the day after the due date.
    const QDate dataMulta = !multa ? QDate()
        : t->DataMulta.isValid() && t->DataMulta > DateZero() ? t->DataMulta : t->Vencimento().addDays(1);
    FixedRecord r = RegistroCnab(240, QStringLiteral("Segmento R"));
    r.number(1, 3, fpNumero).literal(4, QStringLiteral("00013")).number(9, 5, fRegLote).literal(14, QStringLiteral("R"))
        .blanks(15, 1).text(16, 2, movimento).zeros(18, 48)
        .literal(66, !multa ? QStringLiteral("0") : t->MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2"))
        .date(67, 8, dataMulta, QStringLiteral("ddMMyyyy")).number(75, 15, multa ? Centesimos(t->PercentualMulta) : 0)
        .blanks(90, 110).zeros(200, 29).blanks(229, 2).literal(231, QStringLiteral("0")).blanks(232, 9);
    ++fQtRegLote;

    return p.toString() + CRLF + q.toString() + CRLF + r.toString();
}

QString TZUZuBancoBanese::GerarRegistroTrailler240(QStringList& ARemessa)
{
    FixedRecord l = RegistroCnab(240, QStringLiteral("Trailer de lote"));
    // Adds the batch header and this trailer to the segments. Two titles give 6 segments and 8
    // batch records; the file trailer below adds 4 for 10 in all.
    l.number(1, 3, fpNumero).literal(4, QStringLiteral("00015")).blanks(9, 9).number(18, 6, fQtRegLote + 2)
        .number(24, 6, int(ARemessa.size()) - 1).number(30, 17, Centavos(fValorTotalDocs)).zeros(47, 6).zeros(53, 17)
        .zeros(70, 6).zeros(76, 17).zeros(93, 6).zeros(99, 17).blanks(116, 125);
    FixedRecord a = RegistroCnab(240, QStringLiteral("Trailer de arquivo"));
    a.number(1, 3, fpNumero).literal(4, QStringLiteral("99999")).blanks(9, 9).literal(18, QStringLiteral("000001"))
        .number(24, 6, fQtRegLote + 4).zeros(30, 6).blanks(36, 205);
    // The totals are cleared after both records have taken their values; doing it earlier would
    // write zeros in the trailers.
    fQtRegLote = 0;
    fValorTotalDocs = Money();
    fRegLote = 0;
    return l.toString() + CRLF + a.toString();
}

QString TZUZuBancoBanese::CodigoLiquidacao_Descricao(int CodLiquidacao)
{
    switch (CodLiquidacao) {
    case 2: return QStringLiteral("Casa Lotérica");
    case 3: return QStringLiteral("Agências CAIXA");
    case 4: return QStringLiteral("Compensação Eletrônica");
    case 5: return QStringLiteral("Compensação Convencional");
    case 6: return QStringLiteral("Internet Banking");
    case 7: return QStringLiteral("Correspondente Bancário");
    case 8: return QStringLiteral("Em Cartório");
    // An unlisted code gives an empty text, as does the 0 that the caller uses for a field that is
    // not a number.
    default: return QString();
    }
}

void TZUZuBancoBanese::LerRetorno240(QStringList& ARetorno)
{
    TZUZuBoleto* b = ZUZuBoleto();
    TZUZuCedente* c = Cedente();
    const QString h = ARetorno.isEmpty() ? QString() : ARetorno.first();
    // The bank number must match before anything is changed, so an empty list or another bank's
    // file is refused with the titles and the payee untouched.
    if (Campo(h, 1, 3) != ZeroFill(fpNumero, 3))
        RaiseBoleto(b->NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + fpNome);

    const QString nome = Campo(h, 73, 30).trimmed();
    const QString agencia = Campo(h, 53, 5).trimmed();
    const QString conta = Campo(h, 59, 5).trimmed();
    const QString digitoConta = Campo(h, 64, 1);
    b->NumeroArquivo = Inteiro(h, 158, 6);

    const QString lote = ARetorno.size() > 1 ? ARetorno[1] : QString();
    // Reads a two-digit year, taken from the last half of the four-digit field: day at 192, month
    // at 194, year at 198. Six zeros give a null date, and the slip's own date is then kept.
    const auto dataAA = [](const QString& l, int dia, int mes, int ano) {
        const QString d = Campo(l, dia, 2), m = Campo(l, mes, 2), a = Campo(l, ano, 2);
        return d + m + a == QLatin1String("000000") ? QDate() : Data(d, m, a);
    };
    const QDate dataArquivo = dataAA(lote, 192, 194, 198);
    if (dataArquivo.isValid())
        b->DataArquivo = dataArquivo;
    const QDate dataCredito = dataAA(lote, 200, 202, 206);
    if (dataCredito.isValid())
        b->DataCreditoLanc = dataCredito;

    // The payee's registered type chooses the width: the last 14 of the 15 digits for a company,
    // the last 11 for a person, which begin at column 23. It is read before the block below can
    // replace that type from the file.
    const QString inscricao = c->TipoInscricao() == pJuridica ? Campo(lote, 19, 15).right(14).trimmed()
                                                              : Campo(lote, 23, 11).right(11).trimmed();
    // Runs before the payee's fields are overwritten, so the file is checked while the registered
    // data is still in place.
    ValidarDadosRetorno(agencia, conta + digitoConta, inscricao, true);
    if (b->LeCedenteRetorno) {
        c->Nome = nome;
        c->setCNPJCPF(inscricao);
        c->setAgencia(agencia);
        c->setConta(conta);
        c->AgenciaDigito = QStringLiteral("0");
        c->ContaDigito = digitoConta;
        c->CodigoCedente = conta + digitoConta;
        c->setTipoInscricao(Inteiro(lote, 18, 1) == 1 ? pFisica : pJuridica);
    }

    b->ListadeBoletos().Clear();
    // Holds the title of the last T line. U and W lines carry no link of their own here, so their
    // order in the file matters; those that come before a T line are ignored.
    TZUZuTitulo* t = nullptr;
    for (int i = 1; i < int(ARetorno.size()) - 1; ++i) {
        const QString& l = ARetorno[i];
        const QString segmento = Campo(l, 14, 1);
        if (segmento == QLatin1String("T")) {
            t = b->CriarTituloNaLista();
            t->SeuNumero = Campo(l, 106, 25).trimmed();
            t->NumeroDocumento = Campo(l, 59, 11);
            const QString cod = Campo(l, 16, 2);
            t->OcorrenciaOriginal.LerCodigo(ZUZu::StrToIntDef(cod, 0));
            t->Sacado.NomeSacado = Campo(l, 149, 40);
            // Day, month and the last two digits of the year; six zeros leave the due date unset.
            const QString d = Campo(l, 74, 2), m = Campo(l, 76, 2), a = Campo(l, 80, 2);
            if (d + m + a != QLatin1String("000000"))
                t->setVencimento(Data(d, m, a));
            t->ValorDocumento = Valor(l, 82, 15);
            t->ValorDespesaCobranca = Valor(l, 199, 15);
            // The field is wider than the number: its zeros on the left are not digits of it.
            t->setNossoNumero(NossoNumeroDoRetorno(Campo(l, 42, 15), fpTamanhoMaximoNossoNum));
            t->setCarteira(Campo(l, 40, 2));
            // Columns 214 and 215 have two meanings: the form of settlement for these movements,
            // and a rejection reason for 02, 03, 26 and 30 further down.
            if (cod == QLatin1String("06") || cod == QLatin1String("09") || cod == QLatin1String("17")) {
                t->CodigoLiquidacao = Campo(l, 214, 2);
                t->CodigoLiquidacaoDescricao = CodigoLiquidacao_Descricao(ZUZu::StrToIntDef(t->CodigoLiquidacao, 0));
                const int forma = Inteiro(l, 216, 2);
                t->Liquidacao.FormaPagto = forma == 1 ? QStringLiteral("Dinheiro")
                                                      : forma == 2 ? QStringLiteral("Cheque") : QString();
            }
            // Starts true, so an empty SeuNumero counts as zeros as well. The nosso número then
            // fills both identifying fields, which is why this comes after it has been read.
            bool soZeros = true;
            for (QChar ch : t->SeuNumero)
                if (ch != QLatin1Char('0'))
                    soZeros = false;
            if (soZeros) {
                t->SeuNumero = t->NossoNumero();
                t->NumeroDocumento = t->NossoNumero();
            }
            if (cod == QLatin1String("02") || cod == QLatin1String("03") || cod == QLatin1String("26")
                || cod == QLatin1String("30")) {
                const int motivo = Inteiro(l, 214, 2);
                // Zero means no reason and is not recorded. The stored text loses its zero on the
                // left, so 05 is kept as 5, while a W line keeps the two characters as read.
                if (motivo != 0) {
                    t->MotivoRejeicaoComando.append(QString::number(motivo));
                    t->DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(t->OcorrenciaOriginal.Tipo, motivo));
                }
            }
            // The fallback of -1 keeps an unreadable field apart from a written 000, and the next
            // line replaces only the latter with 104.
            const int banco = Inteiro(l, 97, 3, -1);
            t->Liquidacao.Banco = banco == 0 ? 104 : banco;
            t->Liquidacao.Agencia = Campo(l, 100, 5);
            t->Liquidacao.Origem = QString();
        } else if (segmento == QLatin1String("U") && t) {
            // The first six of the date's digits are tested: if they are zeros, the title keeps
            // the date it had. The credit date below follows the same rule.
            if (Inteiro(l, 138, 6) != 0)
                t->DataOcorrencia = DataDDMMAAAA(l, 138);
            if (Inteiro(l, 146, 6) != 0)
                t->DataCredito = DataDDMMAAAA(l, 146);
            t->ValorMoraJuros = Valor(l, 18, 15);
            t->ValorDesconto = Valor(l, 33, 15);
            t->ValorAbatimento = Valor(l, 48, 15);
            t->ValorIOF = Valor(l, 63, 15);
            t->ValorPago = Valor(l, 78, 15);
            t->ValorRecebido = Valor(l, 93, 15);
            t->ValorOutrasDespesas = Valor(l, 108, 15);
            t->ValorOutrosCreditos = Valor(l, 123, 15);
        } else if (segmento == QLatin1String("W") && t) {
            // Adds to the reasons already held by the title, so several W lines accumulate. The
            // description uses this line's own movement code, not the occurrence stored from the T
            // line.
            const QString motivo = Campo(l, 29, 2);
            t->MotivoRejeicaoComando.append(motivo);
            const TZUZuTipoOcorrencia tipo = CodOcorrenciaToTipo(Inteiro(l, 16, 2));
            // This conversion is given no fallback value, unlike the StrToIntDef calls above, so
            // the reason is expected to be numeric.
            t->DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(tipo, ZUZu::StrToIntStrict(motivo)));
        }
    }
}
