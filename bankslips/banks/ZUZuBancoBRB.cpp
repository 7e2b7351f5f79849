/*
 * Serves bank 070 around one 25-digit key. MontarChaveASBACE joins the payee's part from
 * ChaveDoCedente to the title's part and adds two check digits; the bar code takes the whole key
 * and the printed nosso número is its last twelve digits. Those twelve digits also go into the
 * remittance detail for modalities 1 and 2, and the return reader recomputes their check digits
 * with the payee's data to get the title's sequence back. The remittance header counts the titles
 * in the list, so the list has to be complete before the header is written.
 */
#include "bankslips/banks/ZUZuBancoBRB.h"

#include "bankslips/ZUZuBoleto.h"
#include "bankslips/banks/ZUZuLayoutComum.h"
#include "platform/Clock.h"

using namespace ZUZu;
using namespace ZUZuLayout;

TZUZuBancoBRB::TZUZuBancoBRB(TZUZuBanco* AOwner) : TZUZuBancoClass(AOwner)
{
    fpNumero = 70;
    fpDigito = 1;
    fpNome = QStringLiteral("BRB");
    // Twelve is the width of the field MontarCampoNossoNumero returns and the remittance carries;
    // the key takes just six digits of the title's own number.
    fpTamanhoMaximoNossoNum = 12;
    fpTamanhoAgencia = 3;
    fpTamanhoConta = 6;
    fpTamanhoCarteira = 3;
}

QString TZUZuBancoBRB::CalculaDigitosChaveASBACE(const QString& ChaveASBACESemDigito) const
{
    // The namespace prefix is needed: inside the class the bare name finds this method first, and
    // the call would recurse without end.
    return ZUZuLayout::CalculaDigitosChaveASBACE(ChaveASBACESemDigito);
}

QString TZUZuBancoBRB::MontarChaveASBACE(TZUZuTitulo* t)
{
    TZUZuCedente* c = Cedente();
    const QString modalidade = c->Modalidade.trimmed();
    if (modalidade.isEmpty())
        RaiseBoleto(QStringLiteral("Campo Modalidade não informado, impossivel continuar."));
    // The key carries the title's sequence in six digits: the number is refused when it
    // has more, since cutting it would give several titles one key.
    const QString sequencia = UltimosSemPerda(OnlyNumber(t->NossoNumero()), 6, QStringLiteral("Nosso número"), fpNome);
    // Before the check digits the widths are 3+3+6+1+1+6+3 = 23. Agency 12, account 345, digit 6,
    // modality 1 and sequence 000123 give 000 012 000345 6 1 000123 070. A change of width here
    // moves the offsets used by MontarCampoNossoNumero and NossoNumeroDoRetornoBRB.
    const QString chave = ChaveDoCedente() + ZUZu::PadRight(modalidade, 1) + sequencia + ZeroFill(fpNumero, 3);
    return chave + CalculaDigitosChaveASBACE(chave);
}

// Gives thirteen characters when the fields fit their widths. It is shared so that the key written
// and the key checked on return start from the same payee text.
QString TZUZuBancoBRB::ChaveDoCedente()
{
    TZUZuCedente* c = Cedente();
    return QStringLiteral("000") + ZeroFill(OnlyNumber(c->Agencia()), 3) + ZeroFill(OnlyNumber(c->Conta()), 6)
        + ZeroFill(c->ContaDigito, 1);
}

QString TZUZuBancoBRB::NossoNumeroDoRetornoBRB(const QString& campo)
{
    // Three quick tests come before the check digits: twelve characters, digits throughout, and
    // 070 after the modality and the sequence. A field that fails one of them is returned
    // untouched.
    if (campo.size() != 12 || OnlyNumber(campo) != campo || campo.mid(7, 3) != ZeroFill(fpNumero, 3))
        return campo;
    const QString chave = ChaveDoCedente();
    // The check digits were computed over the payee's part too, so a number written for another
    // account normally does not match. A payee part with a non-digit, such as a letter as account
    // digit, skips the computation and keeps the field as read.
    if (OnlyNumber(chave) != chave || CalculaDigitosChaveASBACE(chave + campo.left(10)) != campo.right(2))
        return campo;
    // Position 0 is the modality and the next six are the sequence: a matching field that starts
    // with 1000123070 gives 000123.
    return campo.mid(1, 6);
}

QString TZUZuBancoBRB::MontarCodigoBarras(TZUZuTitulo* t)
{
    return CodigoBarrasComDigito(this, ZeroFill(fpNumero, 3), t, MontarChaveASBACE(t), fpNome);
}

QString TZUZuBancoBRB::MontarCampoNossoNumero(TZUZuTitulo* t)
{
    // Skips the thirteen characters of the payee's part, leaving modality, sequence, bank number
    // and the two check digits: 1+6+3+2 = 12.
    return MontarChaveASBACE(t).mid(13, 12);
}

QString TZUZuBancoBRB::MontarCampoCodigoCedente(TZUZuTitulo*)
{
    TZUZuCedente* c = Cedente();
    return QStringLiteral("000-") + ZeroFill(c->Agencia(), 3) + QLatin1Char('.')
        + NumeroComMascara(c->Conta(), QStringLiteral("000,000")) + QLatin1Char('-') + ZeroFill(c->ContaDigito, 1);
}

// The remittance number is ignored, as this header has no field for it. The last field counts the
// lines of the file, header included: five titles give 000006.
void TZUZuBancoBRB::GerarRegistroHeader400(int, QStringList& ARemessa)
{
    TZUZuCedente* c = Cedente();
    const QDateTime agora = Clock::Now();
    FixedRecord h = RegistroCnab(39, QStringLiteral("Header"));
    h.literal(1, QStringLiteral("DCB001075")).number(10, 3, ZeroFill(OnlyNumber(c->Agencia()), 3))
        .number(13, 6, ZeroFill(OnlyNumber(c->Conta()), 6)).text(19, 1, ZeroFill(c->ContaDigito, 1))
        .date(20, 8, agora.date(), QStringLiteral("yyyyMMdd")).text(28, 6, agora.time().toString(QStringLiteral("hhmmss")))
        .number(34, 6, ZUZuBoleto()->ListadeBoletos().Count() + 1);
    AdicionarRegistro(ARemessa, h.toString());
}

int TZUZuBancoBRB::LarguraRegistroRemessa(int numeroLinha, int larguraDoLayout) const
{
    // Line numbers start at 1 here, so the header alone has 39 columns and the lines after it keep
    // the layout's width.
    return numeroLinha == 1 ? 39 : larguraDoLayout;
}

static QString EspecieBRB(const QString& especie)
{
    const QString e = especie.trimmed().toUpper();
    if (e == QLatin1String("DM"))
        return QStringLiteral("21");
    if (e == QLatin1String("NP"))
        return QStringLiteral("22");
    if (e == QLatin1String("RC"))
        return QStringLiteral("25");
    if (e == QLatin1String("DP"))
        return QStringLiteral("31");
    // A species outside the list, or an empty one, is sent as 39 and raises no error.
    return QStringLiteral("39");
}

void TZUZuBancoBRB::GerarRegistroTransacao400(TZUZuTitulo* t, QStringList& ARemessa)
{
    ExigirMultaPercentual(t, 400, fpNome);
    // The detail has no occurrence field: it only registers titles.
    RecusarOcorrenciaSemCodigo(QStringLiteral("01"), t, 400, fpNome);
    TZUZuCedente* c = Cedente();
    const TZUZuSacado& s = t->Sacado;

    // Instructions: interest, fine, then the payment limit in the first free one.
    QString prazo1 = QStringLiteral("00");
    QString prazo2 = QStringLiteral("00");
    // These steps overwrite Instrucao1 and Instrucao2 in the title itself, so instructions set by
    // the caller are lost. "00" marks a free slot, which the payment limit below relies on.
    if (Positivo(t->ValorMoraJuros)) {
        t->Instrucao1 = QStringLiteral("01");
        prazo1 = QStringLiteral("01");
    } else {
        t->Instrucao1 = QStringLiteral("00");
    }
    if (t->PercentualMulta > 0) {
        t->Instrucao2 = QStringLiteral("03");
        prazo2 = QStringLiteral("01");
    } else {
        t->Instrucao2 = QStringLiteral("00");
    }
    // The limit takes slot 1 when there is no interest, otherwise slot 2 when there is no fine.
    // With both charges present neither slot is free and the limit is not written.
    if (t->DataLimitePagto.isValid() && t->DataLimitePagto > DateZero()) {
        const QString prazo = ZeroFill(QString::number(DaysBetween(t->DataLimitePagto, t->Vencimento())), 2);
        // A limit on the due date itself uses code 13 with term 00; another date uses 94 with the
        // days between the two. Due on the 10th with the limit on the 15th gives 94 and 05.
        const QString codigo = t->Vencimento() == t->DataLimitePagto ? QStringLiteral("13") : QStringLiteral("94");
        if (t->Instrucao1 == QLatin1String("00")) {
            t->Instrucao1 = codigo;
            prazo1 = prazo;
        } else if (t->Instrucao2 == QLatin1String("00")) {
            t->Instrucao2 = codigo;
            prazo2 = prazo;
        }
    }

    // Text that is not a number counts as modality 1. Modalities other than 1 and 2 send twelve
    // zeros and do not build the key, so the key's checks on the title's number are not run for
    // them.
    const int modalidade = ZUZu::StrToIntDef(c->Modalidade.trimmed(), 1);
    const QString nossoNumero = modalidade == 1 || modalidade == 2 ? ZeroFill(MontarCampoNossoNumero(t), 12)
                                                                  : QStringLiteral("000000000000");
    const QString convenio = c->Convenio.trimmed().isEmpty() ? QStringLiteral("0050") : c->Convenio.left(4);
    // One flag drives both the discount code and its date, so a date without an amount is not
    // sent.
    const bool desconto = Positivo(t->ValorDesconto);

    FixedRecord d = RegistroCnab(400, QStringLiteral("Detalhe"));
    d.literal(1, QStringLiteral("01")).text(3, 3, ZeroFill(c->Agencia(), 3)).text(6, 6, ZeroFill(c->Conta(), 6))
        .text(12, 1, ZeroFill(c->ContaDigito, 1)).text(13, 14, OnlyNumber(s.CNPJCPF)).text(27, 35, s.NomeSacado)
        .text(62, 35, s.Logradouro + QStringLiteral(", ") + s.Numero + QLatin1Char(' ') + s.Complemento)
        .text(97, 15, s.Cidade).text(112, 2, s.UF).text(114, 8, ZerosADireita(OnlyNumber(s.CEP), 8))
        .text(122, 1, TipoPessoa(s.Pessoa, "1", "2", "9")).text(123, 13, t->SeuNumero).text(136, 1, c->Modalidade)
        .date(137, 8, t->DataDocumento, QStringLiteral("ddMMyyyy")).literal(145, EspecieBRB(t->EspecieDoc))
        .literal(147, QStringLiteral("0002070")).text(154, 4, convenio).blanks(158, 30)
        .date(188, 8, t->Vencimento(), QStringLiteral("ddMMyyyy")).number(196, 14, Centavos(t->ValorDocumento))
        .text(210, 12, nossoNumero).literal(222, Positivo(t->ValorMoraJuros) ? QStringLiteral("50") : QStringLiteral("00"))
        .number(224, 14, Centavos(t->ValorMoraJuros)).number(238, 14, Centavos(t->ValorAbatimento))
        .literal(252, desconto ? QStringLiteral("53") : QStringLiteral("00"))
        .date(254, 8, desconto ? t->DataDesconto : QDate(), QStringLiteral("ddMMyyyy"))
        .number(262, 14, Centavos(t->ValorDesconto)).text(276, 2, t->Instrucao1).text(278, 2, prazo1)
        .text(280, 2, t->Instrucao2).text(282, 2, prazo2).number(284, 5, Centesimos(t->PercentualMulta))
        .text(289, 40, c->Nome).blanks(329, 72);
    // Accented letters become upper case too.
    AdicionarRegistro(ARemessa, d.toString().toUpper(), false);
}

TZUZuTipoOcorrencia TZUZuBancoBRB::CodOcorrenciaToTipo(int CodOcorrencia)
{
    // Codes 6 and 9 both mean a paid title; codes outside the list fall into the generic type
    // instead of stopping the reading.
    switch (CodOcorrencia) {
    case 0: return toRetornoBaixadoPorDevolucao;
    case 2: return toRetornoRegistroConfirmado;
    case 5: return toRetornoLiquidadoSemRegistro;
    case 6:
    case 9: return toRetornoLiquidado;
    default: return toRetornoOutrasOcorrencias;
    }
}

void TZUZuBancoBRB::LerRetorno400(QStringList& ARetorno)
{
    TZUZuBoleto* b = ZUZuBoleto();
    // An empty file gives an empty header, which fails the test below like a file of another kind.
    // The list is cleared after that test, so a refused file leaves the loaded titles in place.
    const QString h = ARetorno.isEmpty() ? QString() : ARetorno.first();
    if (Campo(h, 3, 7).toUpper() != QLatin1String("RETORNO"))
        RaiseBoleto(b->NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + fpNome);
    b->DataArquivo = Data(Campo(h, 95, 2), Campo(h, 97, 2), Campo(h, 99, 4));

    // A field of zeros means no date; the null QDate it gives is then not passed on to the title.
    const auto dataSeNaoZero = [](const QString& l, int pos) {
        return Inteiro(l, pos, 8) != 0 ? DataDDMMAAAA(l, pos) : QDate();
    };

    b->ListadeBoletos().Clear();
    // The first and last lines are left out as header and trailer; lines between them that do not
    // start with 1 are skipped.
    for (int i = 1; i < int(ARetorno.size()) - 1; ++i) {
        const QString& l = ARetorno[i];
        if (Campo(l, 1, 1) != QLatin1String("1"))
            continue;
        TZUZuTitulo* t = b->CriarTituloNaLista();
        t->setNossoNumero(NossoNumeroDoRetornoBRB(Campo(l, 71, 12)));
        t->SeuNumero = Campo(l, 93, 13);
        t->OcorrenciaOriginal.LerCodigo(Inteiro(l, 109, 2));
        t->DataOcorrencia = DataDDMMAAAA(l, 111);
        t->NumeroDocumento = Campo(l, 129, 12);
        if (Inteiro(l, 149, 8) != 0)
            t->setVencimento(DataDDMMAAAA(l, 149));
        t->ValorDocumento = Valor(l, 157, 13);
        t->ValorDespesaCobranca = Valor(l, 180, 13);
        t->ValorMoraJuros = Valor(l, 206, 13);
        t->ValorIOF = Valor(l, 219, 13);
        t->ValorAbatimento = Valor(l, 232, 13);
        t->ValorDesconto = Valor(l, 245, 13);
        t->ValorRecebido = Valor(l, 258, 13);
        t->ValorOutrosCreditos = Valor(l, 284, 13);
        const QDate baixa = dataSeNaoZero(l, 300);
        if (baixa.isValid())
            t->setDataBaixaRetorno(baixa);
    }
}
