/*
 * Writes CNAB 400 remittances for bank 422, reads its return files and builds the number, payee
 * code and barcode of its slips. A remittance has state: GerarRegistroHeader400 stores the
 * remittance number and clears the totals, the details add their face values, and the trailer is
 * made from both, so the three must run in that order for one file at a time. Reading checks bank,
 * account and company code before the titles are replaced. A single table translates the return
 * occurrences in both directions, while outgoing movements have a pair of switches that mirror
 * each other.
 */
#include "bankslips/banks/ZUZuBancoSafra.h"

#include "bankslips/ZUZuBoleto.h"
#include "platform/Clock.h"

using namespace ZUZu;
using namespace ZUZuLayout;

namespace ZUZuBancoSafra_ {

// Serves code to type, type to code and type to text. Codes and types appear once each, so a
// lookup one way and back ends at the same row; a second row for a code or a type would break
// that. The texts carry their code, which has to agree with the first column.
const TabelaRetorno& Ocorrencias()
{
    static const TabelaRetorno v = {
        {2, toRetornoRegistroConfirmado, QStringLiteral("02-ENTRADA CONFIRMADA")},
        {3, toRetornoRegistroRecusado, QStringLiteral("03-ENTRADA REJEITADA")},
        {4, toRetornoTransferenciaCarteiraEntrada, QStringLiteral("04-TRANSFERÊNCIA DE CARTEIRA (ENTRADA)")},
        {5, toRetornoTransferenciaCarteiraBaixa, QStringLiteral("05-TRANSFERÊNCIA DE CARTEIRA (BAIXA)")},
        {6, toRetornoLiquidado, QStringLiteral("06-LIQUIDAÇÃO NORMAL")},
        {7, toRetornoLiquidadoParcialmente, QStringLiteral("07-LIQUIDAÇÃO PARCIAL")},
        {9, toRetornoBaixaAutomatica, QStringLiteral("09-BAIXADO AUTOMATICAMENTE")},
        {10, toRetornoBaixadoInstAgencia, QStringLiteral("10-BAIXADO CONFORME INSTRUÇÕES")},
        {11, toRetornoTituloEmSer, QStringLiteral("11-TÍTULOS EM SER (PARA ARQUIVO MENSAL)")},
        {12, toRetornoAbatimentoConcedido, QStringLiteral("12-ABATIMENTO CONCEDIDO")},
        {13, toRetornoAbatimentoCancelado, QStringLiteral("13-ABATIMENTO CANCELADO")},
        {14, toRetornoVencimentoAlterado, QStringLiteral("14-VENCIMENTO ALTERADO")},
        {15, toRetornoLiquidadoEmCartorio, QStringLiteral("15-LIQUIDAÇÃO EM CARTÓRIO")},
        {16, toRetornoBaixadoFrancoPagamento, QStringLiteral("16-BAIXADO POR ENTREGA FRANCO DE PAGAMENTO")},
        {17, toRetornoEntradaBorderoManual, QStringLiteral("17-ENTRADA POR BORDERO MANUAL")},
        {18, toRetornoAlteracaoUsoCedente, QStringLiteral("18-ALTERACAO DE USO DO CEDENTE")},
        {19, toRetornoRecebimentoInstrucaoProtestar, QStringLiteral("19-CONFIRMAÇÃO DE INSTRUÇÃO DE PROTESTO")},
        {20, toRetornoRecebimentoInstrucaoSustarProtesto, QStringLiteral("20-CONFIRMAÇÃO DE SUSTAR PROTESTO")},
        {21, toRetornoTransferenciaCedente, QStringLiteral("21-TRANSFERÊNCIA DE CEDENTE")},
        {23, toRetornoEncaminhadoACartorio, QStringLiteral("23-TÍTULO ENVIADO A CARTÓRIO")},
        {40, toRetornoBaixaPorProtesto, QStringLiteral("40-BAIXA DE TÍTULO PROTESTADO")},
        {41, toRetornoLiquidadoAposBaixaOuNaoRegistro, QStringLiteral("41-LIQUIDAÇÃO DE TÍTULO BAIXADO")},
        {42, toRetornoRetiradoDeCartorio, QStringLiteral("42-TÍTULO RETIRADO DO CARTÓRIO")},
        {43, toRetornoDespesaCartorio, QStringLiteral("43-DESPESA DE CARTÓRIO")},
        {44, toRetornoDebitoDiretoAutorizado, QStringLiteral("44-ACEITE DO TÍTULO DDA PELO SACADO")},
        {45, toRetornoDebitoDiretoNaoAutorizado, QStringLiteral("45-NÃO ACEITE DO TÍTULO DDA PELO SACADO")},
        {51, toRetornoRecebimentoInstrucaoAlterarValorTitulo, QStringLiteral("51-VALOR DO TÍTULO ALTERADO")},
        {52, toRetornoAlteracaoDataEmissao, QStringLiteral("52-ACERTO DE DATA DE EMISSAO")},
        {53, toRetornoAlteracaoEspecie, QStringLiteral("53-ACERTO DE COD ESPECIE DOCTO")},
        {54, toRetornoAlteracaoSeuNumero, QStringLiteral("54-ALTERACAO DE SEU NUMERO")},
        {60, toRetornoEqualizacaoVendor, QStringLiteral("60-EQUALIZACAO VENDOR")},
        {77, toRetornoRecebimentoInstrucaoAlterarJuros, QStringLiteral("77-ALT. INSTR. COBR. - JUROS")}};
    return v;
}

// Rejection reasons of an entry refused (the bank's CNAB 400 list).
const Motivos& Recusas()
{
    static const Motivos m = {
        {1, QStringLiteral("001-MOEDA INVÁLIDA")},
        {11, QStringLiteral("011-NOSSO NÚMERO FORA DA FAIXA")},
        {13, QStringLiteral("013 - CEP FORA DE FAIXA DA CIDADE")},
        {28, QStringLiteral("028 - NOSSO NÚMERO NÃO NUMÉRICO OU ZERADO")},
        {44, QStringLiteral("044 - VALOR DO TÍTULO NÃO NUMÉRICO OU ZERADO")},
        {99, QStringLiteral("099 - INCLUSÃO DE TERCEIRA MOEDA INVÁLIDA")},
        {115, QStringLiteral("115 - ESPÉCIE DOC INVÁLIDO PARA MODAL/RAMO DE ATIVIDADE (RESERVADO CTO)")}};
    return m;
}

// Reverse of CodOcorrenciaToTipoRemessa, and the two need the same set of codes. Registration
// takes 01 through the default, as do the types without a case. The result also decides the layout
// of columns 206 to 218 in the detail.
QString Movimento(TZUZuTipoOcorrencia tipo)
{
    switch (tipo) {
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaAlterarExclusivoCliente: return QStringLiteral("07");
    case toRemessaAlterarNumeroControle: return QStringLiteral("08");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaNaoProtestar: return QStringLiteral("10");
    case toRemessaNaoCobrarJurosMora: return QStringLiteral("11");
    case toRemessaCobrarJurosMora: return QStringLiteral("16");
    case toRemessaAlterarValorTitulo: return QStringLiteral("31");
    default: return QStringLiteral("01");
    }
}

}  // namespace ZUZuBancoSafra_

namespace safra = ZUZuBancoSafra_;

TZUZuBancoSafra::TZUZuBancoSafra(TZUZuBanco* AOwner) : TZUZuBancoClass(AOwner)
{
    fpNumero = 422;
    fpDigito = 7;
    fpNome = QStringLiteral("Banco Safra");
    // The size allows nine digits although the bank uses eight: NossoNumeroOitoDigitos demands
    // that the first of the nine is zero and drops it.
    fpTamanhoMaximoNossoNum = 9;
    fpTamanhoAgencia = 4;
    fpTamanhoConta = 8;
    fpTamanhoCarteira = 1;
}

QString TZUZuBancoSafra::NossoNumeroOitoDigitos(TZUZuTitulo* t) const
{
    // Filling to nine makes shorter numbers pass the test with a leading zero: 12345678 becomes
    // 012345678 and returns as 12345678. A number such as 123456789 raises the error, since
    // cutting it to eight digits would turn it into another title's number.
    const QString nn = PadLeft(t->NossoNumero(), 9, QLatin1Char('0'));
    if (nn.left(1) != QLatin1String("0"))
        RaiseBoleto(QStringLiteral("Nosso número \"%1\" inválido para o %2: o banco usa 8 dígitos, e o primeiro dos 9 deve ser zero.")
                        .arg(t->NossoNumero(), fpNome));
    return nn.right(8);
}

QString TZUZuBancoSafra::CalcularDigitoVerificador(TZUZuTitulo* t)
{
    // The calculator is a member reused between calls, so the standard setup comes first and
    // clears the way for this document.
    fpModulo.CalculoPadrao();
    fpModulo.Documento = t->NossoNumero();
    fpModulo.Calcular();
    // A remainder of zero is a special case with digit 1; for the others the calculator's own
    // digit stands. The remainder can be read only after Calcular.
    return fpModulo.ModuloFinal == 0 ? QStringLiteral("1") : QString::number(fpModulo.DigitoFinal);
}

QString TZUZuBancoSafra::MontarCampoNossoNumero(TZUZuTitulo* t)
{
    return NossoNumeroOitoDigitos(t) + QLatin1Char('-') + CalcularDigitoVerificador(t);
}

QString TZUZuBancoSafra::MontarCampoCodigoCedente(TZUZuTitulo*)
{
    TZUZuCedente* c = Cedente();
    // Agency 123 with digit 4 and account 56789 with digit 0 give 01234/000567890: the zeros keep
    // the parts at 5 and 9 characters.
    return ZeroFill(c->Agencia(), 4) + ZeroFill(c->AgenciaDigito, 1) + QLatin1Char('/') + ZeroFill(c->Conta(), 8)
        + ZeroFill(c->ContaDigito, 1);
}

QString TZUZuBancoSafra::MontarCodigoBarras(TZUZuTitulo* t)
{
    TZUZuCedente* c = Cedente();
    // Free field of 25 characters: a fixed 7, agency 4 and its digit, account 8 and its digit,
    // number 8 and its digit, and a fixed 2. Agency and account are not filled with zeros here,
    // unlike in MontarCampoCodigoCedente, so the payee has to hold them at full width for the sum
    // to come out.
    const QString campoLivre = QStringLiteral("7") + c->Agencia() + c->AgenciaDigito + c->Conta() + c->ContaDigito
        + NossoNumeroOitoDigitos(t) + CalcularDigitoVerificador(t) + QStringLiteral("2");
    return CodigoBarrasComDigito(this, QString::number(ZUZuBanco()->Numero()), t, campoLivre, fpNome);
}

// Code 1 reads as a registration through the default, as do the codes without a case.
TZUZuTipoOcorrencia TZUZuBancoSafra::CodOcorrenciaToTipoRemessa(int CodOcorrencia)
{
    switch (CodOcorrencia) {
    case 2: return toRemessaBaixar;
    case 4: return toRemessaConcederAbatimento;
    case 5: return toRemessaCancelarAbatimento;
    case 6: return toRemessaAlterarVencimento;
    case 7: return toRemessaAlterarExclusivoCliente;
    case 8: return toRemessaAlterarNumeroControle;
    case 9: return toRemessaProtestar;
    case 10: return toRemessaNaoProtestar;
    case 11: return toRemessaNaoCobrarJurosMora;
    case 16: return toRemessaCobrarJurosMora;
    case 31: return toRemessaAlterarValorTitulo;
    default: return toRemessaRegistrar;
    }
}

void TZUZuBancoSafra::GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa)
{
    // The number is kept because the details write it at columns 392 to 394 and the trailer needs
    // it again. Clearing the totals here keeps the titles of an earlier remittance out of this
    // one's trailer.
    FNumeroRemessa = NumeroRemessa;
    fTotais.zerar();
    AdicionarRegistro(ARemessa, HeaderSafra400(Cedente(), NumeroRemessa));
}

void TZUZuBancoSafra::GerarRegistroTransacao400(TZUZuTitulo* t, QStringList& ARemessa)
{
    // The refusals come before the record and before the totals, so a title stopped here leaves no
    // trace in either.
    ExigirMultaPercentual(t, 400, fpNome);
    RecusarOcorrenciaSemCodigo(safra::Movimento(t->OcorrenciaOriginal.Tipo), t, 400, fpNome);
    TZUZuCedente* c = Cedente();
    const QString mov = safra::Movimento(t->OcorrenciaOriginal.Tipo);
    // The field has nine columns, eight digits and the check digit. A number of nine zeros is
    // written as it is: calculated, its remainder would be 0 and its digit 1, and the field would
    // read 000000001.
    const QString nn = t->NossoNumero() == QLatin1String("000000000")
        ? QStringLiteral("000000000") : NossoNumeroOitoDigitos(t) + CalcularDigitoVerificador(t);
    // Column 108 has room for one character, so a longer or an empty wallet is refused.
    if (t->Carteira().size() != 1)
        RaiseBoleto(QStringLiteral("Carteira \"%1\" inválida para o %2: informe um caractere.").arg(t->Carteira(), fpNome));
    // A positive third instruction does two things: its value goes to columns 106-107 and the
    // second instruction becomes 10 in place of the title's own. With 5 the record has 05 there
    // and 10 at 159. An empty or non-numeric text counts as 0 and a negative value is written as
    // 0; both leave the second instruction alone.
    const int instrucao3 = StrToIntDef(t->Instrucao3.trimmed(), 0);
    const TZUZuSacado& s = t->Sacado;

    FixedRecord d = RegistroCnab(400, QStringLiteral("Detalhe"));
    d.literal(1, QStringLiteral("1")).literal(2, c->TipoInscricao() == pFisica ? QStringLiteral("01") : QStringLiteral("02"))
        .number(4, 14, OnlyNumber(c->CNPJCPF())).text(18, 5, ZeroFill(c->Agencia(), 4) + ZeroFill(c->AgenciaDigito, 1))
        .text(23, 9, ZeroFill(c->Conta(), 8) + ZeroFill(c->ContaDigito, 1)).blanks(32, 6).blanks(38, 25)
        .literal(63, nn).blanks(72, 30).literal(102, QStringLiteral("0")).literal(103, QStringLiteral("00")).blanks(105, 1)
        .number(106, 2, qMax(instrucao3, 0)).text(108, 1, t->Carteira()).literal(109, mov).text(111, 10, t->SeuNumero)
        .date(121, 6, t->Vencimento(), QStringLiteral("ddMMyy")).number(127, 13, Centavos(t->ValorDocumento))
        .number(140, 3, ZUZuBanco()->Numero()).literal(143, QStringLiteral("00000"))
        .literal(148, EspecieSafra400(t->EspecieDoc, fpNome)).literal(150, t->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"))
        .date(151, 6, t->DataDocumento, QStringLiteral("ddMMyy")).text(157, 2, ZeroFill(t->Instrucao1.trimmed(), 2))
        .text(159, 2, instrucao3 > 0 ? QStringLiteral("10") : ZeroFill(t->Instrucao2.trimmed(), 2))
        .number(161, 13, Centavos(t->ValorMoraJuros)).date(174, 6, t->DataDesconto, QStringLiteral("ddMMyy"))
        .number(180, 13, Centavos(t->ValorDesconto)).number(193, 13, Centavos(t->ValorIOF));
    // Columns 206 to 218 have two uses. A registration whose first instruction starts with 16 puts
    // the fine there, as 6 columns of date, 4 of percentage and 3 zeros; other records put the
    // rebate there in 13. Both branches fill exactly 13 columns, which lets the record go on at
    // 219. In the fine case the title's rebate is not written.
    if (mov == QLatin1String("01") && t->Instrucao1.trimmed().startsWith(QLatin1String("16")))
        d.date(206, 6, t->DataMulta, QStringLiteral("ddMMyy")).number(212, 4, Centesimos(t->PercentualMulta)).zeros(216, 3);
    else
        d.number(206, 13, Centavos(t->ValorAbatimento));
    d.literal(219, TipoPessoa(s.Pessoa, "01", "02", "03")).number(221, 14, OnlyNumber(s.CNPJCPF)).text(235, 40, s.NomeSacado)
        .text(275, 40, s.Logradouro + QLatin1Char(' ') + s.Numero).text(315, 10, s.Bairro).blanks(325, 2)
        .text(327, 8, OnlyNumber(s.CEP)).text(335, 15, s.Cidade).text(350, 2, s.UF)
        .text(352, 30, t->Mensagem.isEmpty() ? QString() : t->Mensagem.first().trimmed()).blanks(382, 7)
        .literal(389, QStringLiteral("422")).text(392, 3, ZeroFill(FNumeroRemessa, 3))
        .number(395, 6, int(ARemessa.size()) + 1);
    // The record is finished before the totals are touched, so an exception while it is built
    // cannot leave a value in the trailer's sum without its detail.
    const QString registro = d.toString();
    fTotais.somar(t->ValorDocumento);
    AdicionarRegistro(ARemessa, registro, false);
}

void TZUZuBancoSafra::GerarRegistroTrailler400(QStringList& ARemessa)
{
    // Needs the header's number, the totals of the details and the complete list, so it comes
    // last.
    AdicionarRegistro(ARemessa, TraillerSafra400(fTotais, FNumeroRemessa, ARemessa));
}

void TZUZuBancoSafra::LerRetorno400(QStringList& ARetorno)
{
    TZUZuBoleto* b = ZUZuBoleto();
    TZUZuCedente* c = Cedente();
    const QString& h = ARetorno.first();
    // The default of -1 makes a blank or non-numeric bank field differ from 422, so such a file is
    // refused like one of another bank.
    if (Inteiro(h, 77, 3, -1) != fpNumero)
        RaiseBoleto(b->NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + fpNome);

    const QString codigo = Campo(h, 27, 14).trimmed();
    const QString nome = Campo(h, 47, 30).trimmed();
    // Agency and account come from the line after the header, which itself holds the company code.
    // A file with a header alone gives an empty text here and no index beyond the list.
    const QString primeira = ARetorno.size() > 1 ? ARetorno[1] : QString();
    const QString agencia = Campo(primeira, 18, fpTamanhoAgencia).trimmed();
    const QString digitoAgencia = Campo(primeira, 22, 1);
    const QString conta = Campo(primeira, 23, fpTamanhoConta).trimmed();
    const QString digitoConta = Campo(primeira, 31, 1);
    b->DataArquivo = DataDDMMAA(h, 95);
    b->NumeroArquivo = Inteiro(h, 392, 3);

    ValidarDadosRetorno(agencia, conta);
    // The company code is compared after zero filling to the 14 columns of the field, so payee
    // code 123 matches 00000000000123. When the payee is to be read from the file the comparison
    // is left out, as the code is about to be replaced.
    if (!b->LeCedenteRetorno && codigo != ZeroFill(c->CodigoCedente, 14))
        RaiseBoleto(QStringLiteral("Código da Empresa do arquivo inválido"));
    c->setTipoInscricao(Inteiro(primeira, 2, 2) == 1 ? pFisica : pJuridica);
    if (b->LeCedenteRetorno) {
        // The try covers this one assignment: after a number the setter rejects, the remaining
        // payee fields are still taken from the file and the reading goes on.
        try {
            c->setCNPJCPF(Campo(primeira, 4, 14));
        } catch (const EZUZuBoletoException&) {
            // an invalid number in the file leaves the payee's
        }
        c->CodigoCedente = codigo;
        c->Nome = nome;
        c->setAgencia(agencia);
        c->AgenciaDigito = digitoAgencia;
        c->setConta(conta);
        c->ContaDigito = digitoConta;
    }

    // The former titles are dropped only once the checks above have passed.
    b->ListadeBoletos().Clear();
    // Starts after the header and stops before the trailer; records in between that do not begin
    // with 1 are left out.
    for (int i = 1; i < int(ARetorno.size()) - 1; ++i) {
        const QString& l = ARetorno[i];
        if (Campo(l, 1, 1) != QLatin1String("1"))
            continue;
        TZUZuTitulo* t = b->CriarTituloNaLista();
        // Eight digits are read from 63 to 70. Column 71, where the remittance detail puts the
        // check digit, is not part of the number.
        t->setNossoNumero(Campo(l, 63, 8));
        // The occurrence is the detail's own code at 109-110 (the one a refusal, 03, is told by).
        t->OcorrenciaOriginal.LerCodigo(Inteiro(l, 109, 2));
        // Columns 105 to 107 are read as a reason for a refused entry alone. Both the code as it
        // stands in the file and its text are kept: 011 adds "011-NOSSO NÚMERO FORA DA FAIXA".
        if (Inteiro(l, 109, 2) == 3) {
            t->MotivoRejeicaoComando.append(Campo(l, 105, 3));
            t->DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, Inteiro(l, 105, 3)));
        }
        t->setCarteira(Campo(l, 108, 1));
        t->DataOcorrencia = DataDDMMAA(l, 111);
        t->SeuNumero = Campo(l, 117, 10);
        // A day of 00 stands for no date, and the title then keeps its initial due date. The
        // credit date below is treated alike.
        if (Campo(l, 147, 2) != QLatin1String("00"))
            t->setVencimento(DataDDMMAA(l, 147));
        t->ValorDocumento = Valor(l, 153, 13);
        t->EspecieDoc = Campo(l, 174, 2);
        t->ValorDespesaCobranca = Valor(l, 176, 13);
        t->ValorOutrasDespesas = Valor(l, 189, 13);
        LerValoresDetalhe400(t, l);
        if (Campo(l, 296, 2) != QLatin1String("00"))
            t->DataCredito = DataDDMMAA(l, 296);
    }
}

TZUZuTipoOcorrencia TZUZuBancoSafra::CodOcorrenciaToTipo(int CodOcorrencia)
{
    const TZUZuTipoOcorrencia tipo = TipoDoCodigo(safra::Ocorrencias(), CodOcorrencia);
    // A code missing from the table becomes "other occurrences", so the caller does not receive
    // the empty type.
    return tipo == toTipoOcorrenciaNenhum ? toRetornoOutrasOcorrencias : tipo;
}

QString TZUZuBancoSafra::TipoOCorrenciaToCod(TZUZuTipoOcorrencia TipoOcorrencia)
{
    const QString codigo = CodigoDoTipo(safra::Ocorrencias(), TipoOcorrencia);
    return codigo.isEmpty() ? QStringLiteral("02") : codigo;
}

QString TZUZuBancoSafra::TipoOcorrenciaToDescricao(TZUZuTipoOcorrencia TipoOcorrencia)
{
    // Goes from type to code, back to type and then to the text. A type of the table returns to
    // itself; one without a row passes through the 02 of TipoOCorrenciaToCod and takes the text of
    // that row, where a direct lookup would find none.
    return DescricaoDoTipo(safra::Ocorrencias(), CodOcorrenciaToTipo(StrToIntDef(TipoOCorrenciaToCod(TipoOcorrencia), 0)));
}

QString TZUZuBancoSafra::CodMotivoRejeicaoToDescricao(TZUZuTipoOcorrencia TipoOcorrencia, int CodMotivo)
{
    // The reasons belong to refused entries, so other occurrences give an empty text whatever the
    // code.
    if (TipoOcorrencia != toRetornoRegistroRecusado)
        return QString();
    const QString texto = TextoDoMotivo(&safra::Recusas(), CodMotivo);
    // A reason outside the list still shows its number: 7 gives "007 - Outros Motivos".
    return texto.isEmpty() ? ZeroFill(CodMotivo, 3) + QStringLiteral(" - Outros Motivos") : texto;
}
