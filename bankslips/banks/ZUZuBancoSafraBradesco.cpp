/*
 * Builds slip fields under bank 237 and exchanges CNAB 400 files marked and checked with 422, so
 * two bank numbers live side by side in one class. A remittance is made in a fixed order: the
 * header stores its number and clears the totals, the details add to those totals, and the trailer
 * writes both out. A return goes the other way: LerRetorno400 checks the header, empties the title
 * list and fills a new title for each detail line. The occurrence methods share a single table of
 * code, type and caption, so lookups in both directions rest on the same rows.
 */
#include "bankslips/banks/ZUZuBancoSafraBradesco.h"

#include "bankslips/ZUZuBoleto.h"
#include "platform/Clock.h"

using namespace ZUZu;
using namespace ZUZuLayout;

namespace ZUZuBancoSafraBradesco_ {

// One row ties a return code to its type and its caption, so a new occurrence is added here once
// and the code, type and text lookups pick it up together. A code with no row, such as 4 or 30,
// reaches the caller as toRetornoOutrasOcorrencias through CodOcorrenciaToTipo.
const TabelaRetorno& Ocorrencias()
{
    // A function-local static is built on first use and then kept, which avoids depending on the
    // order in which globals of different source files are initialised.
    static const TabelaRetorno v = {
        {2, toRetornoRegistroConfirmado, QStringLiteral("02-Entrada Confirmada")},
        {3, toRetornoRegistroRecusado, QStringLiteral("03-Entrada Rejeitada")},
        {6, toRetornoLiquidado, QStringLiteral("06-Liquidacao Normal")},
        {7, toRetornoLiquidadoParcialmente, QStringLiteral("07-Liquidacao Parcial")},
        {9, toRetornoBaixaAutomatica, QStringLiteral("09-Baixado Automaticamente")},
        {10, toRetornoBaixadoInstAgencia, QStringLiteral("10-Baixado Conforme Instrucoes")},
        {11, toRetornoTituloEmSer, QStringLiteral("11-Titulos em Ser (Para Arquivo Mensal)")},
        {12, toRetornoAbatimentoConcedido, QStringLiteral("12-Abatimento Concedido")},
        {13, toRetornoAbatimentoCancelado, QStringLiteral("13-Abatimento Cancelado")},
        {14, toRetornoVencimentoAlterado, QStringLiteral("14-Vencimento Alterado")},
        {15, toRetornoLiquidadoEmCartorio, QStringLiteral("15-Liquidacao em Cartorio")},
        {16, toRetornoBaixadoFrancoPagamento, QStringLiteral("16-Baixado por Entrega Franco de Pagamento")},
        {19, toRetornoRecebimentoInstrucaoProtestar, QStringLiteral("19-Confirmacao de Instrucao de Protesto")},
        {20, toRetornoRecebimentoInstrucaoSustarProtesto, QStringLiteral("20-Confirmacao de Instrucao de Sustacao de Protesto")},
        {23, toRetornoEncaminhadoACartorio, QStringLiteral("23-Titulo Enviado a Cartorio")},
        {40, toRetornoBaixaPorProtesto, QStringLiteral("40-Baixa de Titulo Protestado")},
        {41, toRetornoLiquidadoAposBaixaOuNaoRegistro, QStringLiteral("41-Liquidacao de Titulo Baixado")},
        {42, toRetornoRetiradoDeCartorio, QStringLiteral("42-Titulo Retirado do Cartorio")},
        {43, toRetornoDespesasProtesto, QStringLiteral("43-Despesa de Cartorio")}};
    return v;
}

// Reasons of the bank's CNAB 400 rejection list, whatever the occurrence.
const Motivos& Motivos400()
{
    // The texts carry their own three-digit code, so a caller must not put the number in front
    // again. Numbers outside this list get a general text from CodMotivoRejeicaoToDescricao.
    static const Motivos m = {
        {1, QStringLiteral("001-Moeda Invalida")},
        {11, QStringLiteral("011-Nosso Numero Fora da Faixa")},
        {16, QStringLiteral("016-CEP Nao Consta na Tabela Safra")},
        {29, QStringLiteral("029-Nosso Numero Com Digito de Controle Errado")},
        {37, QStringLiteral("037-Data de Vencimento Invalida")},
        {86, QStringLiteral("086-Abatimento Maior Que Valor do Titulo")},
        {115, QStringLiteral("115-Especie Doc Invalido Para Modal/Ramo de Atividade (Reservador Cto)")}};
    return m;
}

// Gives the movement for columns 109 and 110 of the detail. The default covers both a registration
// and a type with no case here, so "01" alone cannot tell them apart; the detail therefore hands
// the code together with the title to RecusarOcorrenciaSemCodigo before it builds anything.
QString Movimento(TZUZuTipoOcorrencia tipo)
{
    switch (tipo) {
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaAlterarUsoEmpresa: return QStringLiteral("07");
    case toRemessaAlterarSeuNumero: return QStringLiteral("08");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaNaoProtestar: return QStringLiteral("10");
    case toRemessaDispensarJuros: return QStringLiteral("11");
    case toRemessaCobrarJurosMora: return QStringLiteral("16");
    case toRemessaAlterarValorTitulo: return QStringLiteral("31");
    default: return QStringLiteral("01");
    }
}

}  // namespace ZUZuBancoSafraBradesco_

namespace sbr = ZUZuBancoSafraBradesco_;

TZUZuBancoSafraBradesco::TZUZuBancoSafraBradesco(TZUZuBanco* AOwner) : TZUZuBancoClass(AOwner)
{
    // This number heads the bar code, while the return header is matched against
    // fpNumeroCorrespondente; swapping the two would break both.
    fpNumero = 237;
    fpDigito = 2;
    fpNome = QStringLiteral("Banco Safra");
    // Nine digits here and the two of PrefixoAno fill eleven places of the bar code's free field,
    // so another width would change the length of that field.
    fpTamanhoMaximoNossoNum = 9;
    // The agency and account widths are also the column counts with which LerRetorno400 cuts both
    // out of the return header, which ties them to the file layout.
    fpTamanhoAgencia = 4;
    fpTamanhoConta = 7;
    fpTamanhoCarteira = 2;
    fpNumeroCorrespondente = 422;
}

// The check digit, the printed number and the bar code take the year from here, so they cannot
// disagree on it. A document date in 2005 gives 5 from the remainder and "05" after the zero fill.
QString TZUZuBancoSafraBradesco::PrefixoAno(const TZUZuTitulo* t)
{
    const QDate d = t->DataDocumento.isValid() ? t->DataDocumento : Clock::Today();
    return ZeroFill(d.year() % 100, 2);
}

// The weights run from 2 to 7 and are set after CalculoPadrao, so that its own settings do not
// replace them. The digit is worked out here from the sum because one of the results is a letter:
// a sum of 101 leaves 2 and gives 9, a sum of 22 leaves 0 and gives 0, and a sum of 12 leaves 1
// and gives P.
QString TZUZuBancoSafraBradesco::CalcularDigitoVerificador(TZUZuTitulo* t)
{
    fpModulo.CalculoPadrao();
    fpModulo.MultiplicadorInicial = 2;
    fpModulo.MultiplicadorFinal = 7;
    fpModulo.Documento = t->Carteira() + PrefixoAno(t) + t->NossoNumero();
    fpModulo.Calcular();
    const int r = fpModulo.SomaDigitos % 11;
    if (r == 1)
        return QStringLiteral("P");
    return r == 0 ? QStringLiteral("0") : QString::number(11 - r);
}

// Wallet 02, year 24 and number 000000123 print as "02/24 000000123-" followed by the digit.
QString TZUZuBancoSafraBradesco::MontarCampoNossoNumero(TZUZuTitulo* t)
{
    return t->Carteira() + QLatin1Char('/') + PrefixoAno(t) + QLatin1Char(' ') + t->NossoNumero() + QLatin1Char('-')
        + CalcularDigitoVerificador(t);
}

QString TZUZuBancoSafraBradesco::MontarCampoCodigoCedente(TZUZuTitulo*)
{
    TZUZuCedente* c = Cedente();
    return c->Agencia() + QLatin1Char('-') + c->AgenciaDigito + QLatin1Char('/') + c->Conta() + QLatin1Char('-') + c->ContaDigito;
}

QString TZUZuBancoSafraBradesco::MontarCodigoBarras(TZUZuTitulo* t)
{
    TZUZuCedente* c = Cedente();
    // The free field has to come to 25 digits: agency 4, wallet 2, year 2, number 9, account 7 and
    // a closing zero. The account keeps its last seven characters and is padded when shorter, so
    // 12345 becomes 0012345.
    const QString campoLivre = ZeroFill(OnlyNumber(c->Agencia()), 4) + t->Carteira() + PrefixoAno(t) + t->NossoNumero()
        + PadLeft(c->Conta().right(7), 7, QLatin1Char('0')) + QStringLiteral("0");
    return CodigoBarrasComDigito(this, QString::number(fpNumero), t, campoLivre, fpNome);
}

// Turns a movement number back into a remittance type; a number without a case, 1 included, is
// read as a registration.
TZUZuTipoOcorrencia TZUZuBancoSafraBradesco::CodOcorrenciaToTipoRemessa(int CodOcorrencia)
{
    switch (CodOcorrencia) {
    case 2: return toRemessaBaixar;
    case 4: return toRemessaConcederAbatimento;
    case 5: return toRemessaCancelarAbatimento;
    case 6: return toRemessaAlterarVencimento;
    case 7: return toRemessaAlterarUsoEmpresa;
    case 8: return toRemessaAlterarSeuNumero;
    case 9: return toRemessaProtestar;
    case 10: return toRemessaNaoProtestar;
    case 11: return toRemessaDispensarJuros;
    default: return toRemessaRegistrar;
    }
}

// Must run before the details of a file: they repeat the number kept here, and totals left from an
// earlier file would otherwise be added to this one.
void TZUZuBancoSafraBradesco::GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa)
{
    FNumeroRemessa = NumeroRemessa;
    fTotais.zerar();
    AdicionarRegistro(ARemessa, HeaderSafra400(Cedente(), NumeroRemessa));
}

void TZUZuBancoSafraBradesco::GerarRegistroTransacao400(TZUZuTitulo* t, QStringList& ARemessa)
{
    // The refusals stand ahead of the record and the totals, so a title turned down here leaves
    // both the file and the sums as they were.
    RecusarOcorrenciaSemCodigo(sbr::Movimento(t->OcorrenciaOriginal.Tipo), t, 400, fpNome);
    TZUZuCedente* c = Cedente();
    QString tipoTitulo;
    switch (t->CaracTitulo) {
    case tcSimples: tipoTitulo = QStringLiteral("1"); break;
    case tcVinculada: tipoTitulo = QStringLiteral("2"); break;
    // Without this branch tipoTitulo would stay empty and column 108 would have no value.
    default:
        RaiseBoleto(QStringLiteral("Característica do título inválida para o %1: use cobrança simples ou vinculada.").arg(fpNome));
    }
    ExigirMultaPercentual(t, 400, fpNome);
    const int64_t abatimento = Centavos(t->ValorAbatimento);
    // Columns 216 to 218 hold three digits in cents: 9,99 is 999 and fits, while 10,00 is 1000 and
    // does not.
    if (abatimento > 999)
        RaiseBoleto(QStringLiteral("Valor de abatimento do título %1 maior que o aceito no arquivo do %2 (até 9,99).")
                        .arg(t->NossoNumero(), fpNome));
    // Days are sent when the second instruction is 10 and the protest date lies after the due
    // date; otherwise the field stays at zero. Due on 10 March with protest on 15 March gives 5.
    int64_t diasProtesto = 0;
    if (t->Instrucao2.trimmed().compare(QLatin1String("10"), Qt::CaseInsensitive) == 0 && t->DataProtesto().isValid()
        && t->DataProtesto() > t->Vencimento())
        diasProtesto = DiasEntre(t->Vencimento(), t->DataProtesto());
    const TZUZuSacado& s = t->Sacado;
    const QString tipoSacado = TipoPessoa(s.Pessoa, "01", "02", "03");

    FixedRecord d = RegistroCnab(400, QStringLiteral("Detalhe"));
    // Each call names a start column, and the fields follow one another without a gap from 1 to
    // 400, so widening one means moving its neighbours. The last field is the line number: with
    // just the header in the list, the first detail is 2.
    d.literal(1, QStringLiteral("1")).literal(2, c->TipoInscricao() == pFisica ? QStringLiteral("01") : QStringLiteral("02"))
        .number(4, 14, OnlyNumber(c->CNPJCPF())).text(18, 14, ZeroFill(c->CodigoCedente, 14)).blanks(32, 6).blanks(38, 25)
        .number(63, 9, t->NossoNumero()).blanks(72, 30).literal(102, QStringLiteral("0")).literal(103, QStringLiteral("00"))
        .blanks(105, 1).number(106, 2, diasProtesto).literal(108, tipoTitulo).literal(109, sbr::Movimento(t->OcorrenciaOriginal.Tipo))
        .text(111, 10, t->SeuNumero).date(121, 6, t->Vencimento(), QStringLiteral("ddMMyy"))
        .number(127, 13, Centavos(t->ValorDocumento)).literal(140, QStringLiteral("237"))
        .text(143, 5, ZerosADireita(c->Agencia() + c->AgenciaDigito, 5)).literal(148, EspecieSafra400(t->EspecieDoc, fpNome))
        .literal(150, t->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"))
        .date(151, 6, t->DataDocumento, QStringLiteral("ddMMyy")).text(157, 2, ZeroFill(t->Instrucao1, 2))
        .text(159, 2, ZeroFill(t->Instrucao2, 2)).number(161, 13, Centavos(t->ValorMoraJuros))
        .date(174, 6, t->DataDesconto, QStringLiteral("ddMMyy")).number(180, 13, Centavos(t->ValorDesconto)).zeros(193, 13)
        .date(206, 6, t->DataMulta, QStringLiteral("ddMMyy")).number(212, 4, Centesimos(t->PercentualMulta))
        .number(216, 3, abatimento).literal(219, tipoSacado).number(221, 14, OnlyNumber(s.CNPJCPF)).text(235, 40, s.NomeSacado)
        .text(275, 40, s.Logradouro + QLatin1Char(' ') + s.Numero).text(315, 10, s.Bairro).blanks(325, 2)
        .text(327, 8, ZerosADireita(OnlyNumber(s.CEP), 8)).text(335, 15, s.Cidade).text(350, 2, s.UF)
        .text(352, 30, s.SacadoAvalista.NomeAvalista).blanks(382, 7).literal(389, QStringLiteral("422"))
        .text(392, 3, ZeroFill(FNumeroRemessa, 3)).number(395, 6, int(ARemessa.size()) + 1);
    // The text is finished before the totals change, so an exception raised while it is put
    // together adds nothing to the trailer's sums.
    const QString registro = d.toString();
    fTotais.somar(t->ValorDocumento);
    AdicionarRegistro(ARemessa, registro);
}

// Belongs after the last detail, since it writes the totals as they stand; the next header clears
// them.
void TZUZuBancoSafraBradesco::GerarRegistroTrailler400(QStringList& ARemessa)
{
    AdicionarRegistro(ARemessa, TraillerSafra400(fTotais, FNumeroRemessa, ARemessa));
}

void TZUZuBancoSafraBradesco::LerRetorno400(QStringList& ARetorno)
{
    TZUZuBoleto* b = ZUZuBoleto();
    TZUZuCedente* c = Cedente();
    // placeholder
    const QString& h = ARetorno.first();
    if (Inteiro(h, 77, 3, -1) != fpNumeroCorrespondente)
        RaiseBoleto(b->NomeArqRetorno + QStringLiteral(" não é um arquivo de retorno do ") + fpNome);

    const QString codigo = Campo(h, 27, 14).trimmed();
    const QString nome = Campo(h, 47, 30).trimmed();
    const QString agencia = Campo(h, 27, fpTamanhoAgencia).trimmed();
    const QString conta = Campo(h, 32, fpTamanhoConta).trimmed();
    const QString digitoConta = Campo(h, 40, 1).trimmed();
    b->NumeroArquivo = Inteiro(h, 392, 3);
    b->DataArquivo = DataDDMMAA(h, 95);
    const QString primeira = ARetorno.size() > 1 ? ARetorno[1] : QString();
    const int tipoInscricao = Inteiro(primeira, 2, 2);
    const QString inscricao = tipoInscricao == 1 ? Campo(primeira, 7, 11) : Campo(primeira, 4, 14);

    ValidarDadosRetorno(agencia, conta);
    if (!b->LeCedenteRetorno && ZeroFill(c->CodigoCedente, 14) != codigo)
        RaiseBoleto(QStringLiteral("Código da Empresa do arquivo inválido."));
    c->setTipoInscricao(tipoInscricao == 1 ? pFisica : pJuridica);
    if (b->LeCedenteRetorno) {
        c->setCNPJCPF(inscricao);
        c->CodigoCedente = codigo;
        c->Nome = nome;
        c->setAgencia(agencia);
        c->setConta(conta);
        c->ContaDigito = digitoConta;
    }

    b->ListadeBoletos().Clear();
    for (int i = 1; i < int(ARetorno.size()) - 1; ++i) {
        const QString& l = ARetorno[i];
        if (Campo(l, 1, 1) != QLatin1String("1"))
            continue;
        TZUZuTitulo* t = b->CriarTituloNaLista();
        t->SeuNumero = Campo(l, 38, 25);
        t->setNossoNumero(Campo(l, 63, 9));
        t->setCarteira(Campo(l, 108, 1));
        t->OcorrenciaOriginal.LerCodigo(Inteiro(l, 109, 2));
        const int motivo = Inteiro(l, 105, 3);
        if (motivo > 0) {
            t->MotivoRejeicaoComando.append(Campo(l, 105, 3));
            t->DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(t->OcorrenciaOriginal.Tipo, motivo));
        }
        t->DataOcorrencia = DataDDMMAA(l, 111);
        t->NumeroDocumento = Campo(l, 117, 10);
        if (Campo(l, 147, 2) != QLatin1String("00"))
            t->setVencimento(DataDDMMAA(l, 147));
        t->ValorDocumento = Valor(l, 153, 13);
        t->ValorDespesaCobranca = Valor(l, 176, 13);
        t->ValorOutrasDespesas = Valor(l, 189, 13);
        LerValoresDetalhe400(t, l);
        if (Inteiro(l, 296, 6) != 0)
            t->DataCredito = DataDDMMAA(l, 296);
    }
}

TZUZuTipoOcorrencia TZUZuBancoSafraBradesco::CodOcorrenciaToTipo(int CodOcorrencia)
{
    const TZUZuTipoOcorrencia tipo = TipoDoCodigo(sbr::Ocorrencias(), CodOcorrencia);
    return tipo == toTipoOcorrenciaNenhum ? toRetornoOutrasOcorrencias : tipo;
}

QString TZUZuBancoSafraBradesco::TipoOCorrenciaToCod(TZUZuTipoOcorrencia TipoOcorrencia)
{
    const QString codigo = CodigoDoTipo(sbr::Ocorrencias(), TipoOcorrencia);
    return codigo.isEmpty() ? QStringLiteral("02") : codigo;
}

QString TZUZuBancoSafraBradesco::TipoOcorrenciaToDescricao(TZUZuTipoOcorrencia TipoOcorrencia)
{
    // A type the table has no code for has no text: it is not the confirmed entry of code 02.
    if (CodigoDoTipo(sbr::Ocorrencias(), TipoOcorrencia).isEmpty())
        return QString();
    return DescricaoDoTipo(sbr::Ocorrencias(), CodOcorrenciaToTipo(StrToIntDef(TipoOCorrenciaToCod(TipoOcorrencia), 0)));
}

QString TZUZuBancoSafraBradesco::CodMotivoRejeicaoToDescricao(TZUZuTipoOcorrencia, int CodMotivo)
{
    const QString texto = TextoDoMotivo(&sbr::Motivos400(), CodMotivo);
    return texto.isEmpty() ? ZeroFill(CodMotivo, 3) + QStringLiteral(" - Outros Motivos") : texto;
}
