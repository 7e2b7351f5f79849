/*
 * Writes bank slips as CNAB 240 remittance records and reads the bank's return back into the title
 * list, for slips that carry bank number 001 while the files carry 756. The composed nosso número,
 * ten convênio digits followed by the title's own sequence, feeds the check digit, the bar code
 * and segment P, and the return reader takes it apart again. Code tables translate occurrences and
 * reasons in both directions. Reading a return replaces the payee's name and the whole title list,
 * and temporarily changes the nosso número width that the bank object shares with its titles.
 */
#include "bankslips/banks/ZUZuBancoBrasilSICOOB.h"

#include <map>

#include "bankslips/ZUZuBoleto.h"
#include "bankslips/banks/ZUZuLayoutComum.h"
#include "platform/Clock.h"

using namespace ZUZu;
using namespace ZUZuLayout;

namespace zuzubancobrasilsicoob {

// Gives the movement code that segments P and Q both carry. Any type without a case of its own
// goes out as 01, the registration of a title; CodOcorrenciaToTipoRemessa is the inverse, so a
// code added here needs its case there too.
QString Movimento(TZUZuTipoOcorrencia t)
{
    switch (t) {
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaConcederDesconto: return QStringLiteral("07");
    case toRemessaCancelarDesconto: return QStringLiteral("08");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtestoBaixa: return QStringLiteral("10");
    case toRemessaOutrasOcorrencias: return QStringLiteral("31");
    default: return QStringLiteral("01");
    }
}

// One return code: the type written back as this code, the type the code reads as,
// and its caption.
struct CodigoRetorno {
    int codigo;
    TZUZuTipoOcorrencia paraCodigo;
    // Differs from paraCodigo for codes 20, 32, 41, 46 and 72: these read as
    // toRetornoOutrasOcorrencias, although a specific type is written as each of them. For those
    // five, a code read and written back does not return to itself.
    TZUZuTipoOcorrencia doCodigo;
    const char* texto;
};

// The one table behind CodOcorrenciaToTipo, TipoOCorrenciaToCod and TipoOcorrenciaToDescricao.
// Each searches it from the top and stops at the first match, so a code or a paraCodigo entered
// twice would leave the later row unreachable for that search.
const std::vector<CodigoRetorno>& CodigosRetorno()
{
    // Built on the first call and kept for the life of the program, which is what makes returning
    // a reference valid. The captions are UTF-8 bytes and have to be decoded with
    // QString::fromUtf8 before use.
    static const std::vector<CodigoRetorno> v = {
        {2, toRetornoRegistroConfirmado, toRetornoRegistroConfirmado, "02-Confirmação de Entrada de Título"},
        {3, toRetornoComandoRecusado, toRetornoComandoRecusado, "03-Comando recusado"},
        {5, toRetornoLiquidadoSemRegistro, toRetornoLiquidadoSemRegistro, "05-Liquidado sem registro"},
        {6, toRetornoLiquidado, toRetornoLiquidado, "06-Liquidação Normal"},
        {7, toRetornoLiquidadoPorConta, toRetornoLiquidadoPorConta, "07-Liquidação por Conta"},
        {9, toRetornoBaixado, toRetornoBaixado, "09-Baixa de Título"},
        {10, toRetornoBaixaSolicitada, toRetornoBaixaSolicitada, "10-Baixa Solicitada"},
        {11, toRetornoTituloEmSer, toRetornoTituloEmSer, "11-Titulos em Ser"},
        {12, toRetornoAbatimentoConcedido, toRetornoAbatimentoConcedido, "12-Abatimento Concedido"},
        {13, toRetornoAbatimentoCancelado, toRetornoAbatimentoCancelado, "13-Abatimento Cancelado"},
        {14, toRetornoVencimentoAlterado, toRetornoVencimentoAlterado, "14-Alteração de Vencimento do Titulo"},
        {15, toRetornoLiquidadoEmCartorio, toRetornoLiquidadoEmCartorio, "15-Liquidação em Cartório"},
        {19, toRetornoRecebimentoInstrucaoProtestar, toRetornoRecebimentoInstrucaoProtestar,
         "19-Confirmação de recebimento de instruções para protesto"},
        {20, toRetornoDebitoEmConta, toRetornoOutrasOcorrencias, "20-Débito em Conta"},
        {21, toRetornoRecebimentoInstrucaoAlterarNomeSacado, toRetornoRecebimentoInstrucaoAlterarNomeSacado,
         "21-Alteração do Nome do Sacado"},
        {22, toRetornoRecebimentoInstrucaoAlterarEnderecoSacado, toRetornoRecebimentoInstrucaoAlterarEnderecoSacado,
         "22-Alteração do Endereço do Sacado"},
        {23, toRetornoEncaminhadoACartorio, toRetornoEncaminhadoACartorio, "23-Indicação de encaminhamento a cartório"},
        {24, toRetornoProtestoSustado, toRetornoProtestoSustado, "24-Sustar Protesto"},
        {25, toRetornoJurosDispensados, toRetornoJurosDispensados, "25-Dispensar Juros"},
        {28, toRetornoManutencaoTituloVencido, toRetornoManutencaoTituloVencido, "28-Manutenção de titulo vencido"},
        {31, toRetornoDescontoConcedido, toRetornoDescontoConcedido, "31-Conceder desconto"},
        {32, toRetornoDescontoCancelado, toRetornoOutrasOcorrencias, "32-Não conceder desconto"},
        {41, toRetornoAcertoControleParticipante, toRetornoOutrasOcorrencias,
         "41-Alteração do número do controle do participante (25 posições)"},
        {46, toRetornoTituloPagoEmCheque, toRetornoOutrasOcorrencias,
         "46-Título pago com cheque, aguardando compensação"},
        {72, toRetornoTipoCobrancaAlterado, toRetornoOutrasOcorrencias, "72-Alteração de tipo de cobrança"},
        {96, toRetornoDespesasProtesto, toRetornoDespesasProtesto, "96-Despesas de Protesto"},
        {97, toRetornoDespesasSustacaoProtesto, toRetornoDespesasSustacaoProtesto,
         "97-Despesas de Sustação de Protesto"},
        {98, toRetornoDebitoCustasAntecipadas, toRetornoDebitoCustasAntecipadas, "98-Débito de Custas Antecipadas"}};
    return v;
}

// Reasons of a refused command: the code, a blank, an en dash, a blank and the text.
const Motivos& MotivosComandoRecusado()
{
    // The lambda runs once, on the first call, and later calls share the finished map.
    static const Motivos m = [] {
        // Holds only the bare texts; the loop below puts the code in front. Code 1, for instance,
        // becomes "01 – Código do banco inválido". Code 14 is not in this list because its caption
        // is set separately.
        const std::vector<std::pair<int, const char*>> textos = {
            {1, "Código do banco inválido"},
            {2, "Código do registro detalhe inválido"},
            {3, "Código do segmento inválido"},
            {4, "Código do movimento não permitido para a carteira"},
            {5, "Código do movimento inválido"},
            {6, "Tipo/número de inscrição do cedente inválidos"},
            {7, "Agência/conta/DV inválido"},
            {8, "Nosso número inválido"},
            {9, "Nosso número duplicado"},
            {10, "Carteira inválida"},
            {11, "Forma de cadastramento do título inválido"},
            {12, "Tipo de documento inválido"},
            {13, "Identificação da emissão do bloqueto inválida"},
            {15, "Características da cobrança incompatíveis"},
            {16, "Data de vencimento inválida"},
            {17, "Data de vencimento anterior a data de emissão"},
            {18, "Vencimento fora do prazo de operação"},
            {19, "Título a cargo de bancos correspondentes com vencimento inferior a XX dias"},
            {20, "Valor do título inválido"},
            {21, "Espécie do título inválida"},
            {22, "Espécie não permitida para a carteira"},
            {23, "Aceite inválido"},
            {24, "Data da emissão inválida"},
            {25, "Data da emissão posterior a data"},
            {26, "Código de juros de mora inválido"},
            {27, "Valor/taxa de juros de mora inválido"},
            {28, "Código do desconto inválido"},
            {29, "Valor do desconto maior ou igual ao valor do título"},
            {30, "Desconto a conceder não confere"},
            {31, "Concessão de desconto - já existe desconto anterior"},
            {32, "Valor do IOF inválido"},
            {33, "Valor do abatimento inválido"},
            {34, "Valor do abatimento maior ou igual ao valor do título"},
            {35, "Abatimento a conceder não confere"},
            {36, "Concessão de abatimento - já existe abatimento anterior"},
            {37, "Código para protesto inválido"},
            {38, "Prazo para protesto inválido"},
            {39, "Pedido de protesto não permitido para o título"},
            {40, "Título com ordem de protesto emitida"},
            {41, "Pedido de cancelamento/sustação para títulos sem instrução de protesto"},
            {42, "Código para baixa/devolução inválido"},
            {43, "Prazo para baixa/devolução inválido"},
            {44, "Código da moeda inválido"},
            {45, "Nome do sacado não informado"},
            {46, "Tipo/número de inscrição do sacado inválidos"},
            {47, "Endereço do sacado não informado"},
            {48, "CEP inválido"},
            {49, "CEP sem praça de cobrança (não localizado)"},
            {50, "CEP referente a um banco correspondente"},
            {51, "CEP incompatível com a unidade da federação"},
            {52, "Unidade da federação inválida"},
            {53, "Tipo/número de inscrição do sacador/avalista inválidos"},
            {54, "Sacador/Avalista não informado"},
            {55, "Nosso número no banco correspondente não informado"},
            {56, "Código do banco correspondente não informado"},
            {57, "Código da multa inválido"},
            {58, "Data da multa inválida"},
            {59, "Valor/Percentual da multa inválido"},
            {60, "Movimento para título não cadastrado"},
            {61, "Alteração da agência cobradora/dv inválida"},
            {62, "Tipo de impressão inválido"},
            {63, "Entrada para o título já cadastrado"},
            {64, "Número da linha inválido"},
            {65, "Código do banco para débito inválido"},
            {66, "Agência/conta/DV para débito inválido"},
            {67, "Dados para débito incompatível com a identificação da emissão do bloqueto"},
            {88, "Arquivo em duplicidade"},
            {99, "Contrato inexistente"}};
        Motivos r;
        for (const auto& [codigo, texto] : textos)
            r[codigo] = ZeroFill(codigo, 2) + QStringLiteral(" \u2013 ") + QString::fromUtf8(texto);
        // Written out whole since it uses a plain hyphen where the loop puts an en dash. Moving it
        // into the list would change the caption.
        r[14] = QStringLiteral("14 - Identificação da distribuição do bloqueto inválida");
        return r;
    }();
    return m;
}

}  // namespace zuzubancobrasilsicoob

TZUZuBancoBrasilSICOOB::TZUZuBancoBrasilSICOOB(TZUZuBanco* AOwner) : TZUZuBancoClass(AOwner)
{
    // Goes into the bar code as 001. The file header and the check of a return use
    // fpNumeroCorrespondente instead, so the two numbers are not interchangeable.
    fpNumero = 1;
    fpDigito = 9;
    fpNome = QStringLiteral("Banco do Brasil");
    // Width of the title's own sequence. Together with the ten convênio digits it makes the 17
    // positions that segment P, the bar code's free field and the return reader count on; changing
    // it alone breaks all three.
    fpTamanhoMaximoNossoNum = 7;
    fpTamanhoAgencia = 4;
    fpTamanhoConta = 8;
    fpTamanhoCarteira = 2;
    // The number in positions 1-3 of the remittance header, and the one a return file is checked
    // against.
    fpNumeroCorrespondente = 756;
}

// Puts the convênio, zero-filled to ten, before the title's stored nosso número. Convênio 123456
// and sequence 0000042 give 00001234560000042. The result has 17 digits only if the stored
// sequence has its seven, as nothing here pads it. Raises an error when the convênio is longer
// than ten characters, so every method that uses the composed number can fail the same way.
QString TZUZuBancoBrasilSICOOB::FormatarNossoNumero(TZUZuTitulo* t)
{
    const QString convenio = Cedente()->Convenio.trimmed();
    // A convênio is at most ten digits: cutting a longer one would register the title
    // under another agreement.
    if (convenio.size() > 10)
        RaiseBoleto(
            QStringLiteral("Convênio \"%1\" inválido para o %2: são no máximo 10 dígitos.").arg(convenio, fpNome));
    return PadLeft(convenio, 10, QLatin1Char('0')) + t->NossoNumero();
}

QString TZUZuBancoBrasilSICOOB::CalcularDigitoVerificador(TZUZuTitulo* t)
{
    // The digit is taken over the composed number, convênio included, so the same sequence under
    // another convênio can have another digit.
    return DigitoRestoModulo11(fpModulo, FormatarNossoNumero(t));
}

QString TZUZuBancoBrasilSICOOB::MontarCampoNossoNumero(TZUZuTitulo* t)
{
    return FormatarNossoNumero(t);
}

// Builds agency-digit/account-digit, with the account zero-filled to eight: agency 1234, digit 5,
// account 6789, digit 0 print as 1234-5/00006789-0. An account that does not convert to a whole
// number counts as 0 and prints as eight zeros.
QString TZUZuBancoBrasilSICOOB::MontarCampoCodigoCedente(TZUZuTitulo*)
{
    TZUZuCedente* c = Cedente();
    return c->Agencia() + QLatin1Char('-') + c->AgenciaDigito + QLatin1Char('/')
           + ZeroFill(StrToIntDef(c->Conta(), 0), 8) + QLatin1Char('-') + c->ContaDigito;
}

// Composes the 25-digit free field: six zeros, the 17 digits of the composed nosso número and two
// of the wallet. The other 19 of the 44 positions are the bank, currency, check digit, due date
// factor and amount.
QString TZUZuBancoBrasilSICOOB::MontarCodigoBarras(TZUZuTitulo* t)
{
    // The convênio goes zero-filled to ten, as in the nosso número, so that a shorter
    // one still gives the 44 digits.
    const QString livre = QStringLiteral("000000") + FormatarNossoNumero(t) + ZerosADireita(t->Carteira(), 2);
    return CodigoBarrasComDigito(this, ZeroFill(fpNumero, 3), t, livre, fpNome);
}

// ---------------------------------------------------------------------------
// CNAB 240

QString TZUZuBancoBrasilSICOOB::GerarRegistroHeader240(int NumeroRemessa)
{
    TZUZuCedente* c = Cedente();
    const QString nome = RemoveAccents(AsciiUpper(PadRight(c->Nome, 30)));
    // Each field gives its first position, counted from 1, and mostly its width, so one field's
    // start plus its width must equal the next one's start. Here the last is 208 + 33 = 241, one
    // past the end of a 240-position record. The same sum holds in the segments and the trailer,
    // and a changed width means moving everything after it.
    FixedRecord h = RegistroCnab(240, QStringLiteral("Header"));
    h.number(1, 3, fpNumeroCorrespondente)
        .literal(4, QStringLiteral("0000"))
        .literal(8, QStringLiteral("1"))
        .literal(9, QStringLiteral("R"))
        .zeros(10, 7)
        .blanks(17, 2)
        .number(19, 4, OnlyNumber(c->Agencia()))
        .number(23, 7, c->CodigoTransmissao)
        .text(30, 11, PadLeft(OnlyNumber(c->Conta()) + c->ContaDigito.trimmed(), 11, QLatin1Char('0')))
        .blanks(41, 30)
        .text(71, 30, nome)
        .blanks(101, 80)
        .number(181, 8, NumeroRemessa)
        .date(189, 8, Clock::Today(), QStringLiteral("ddMMyyyy"))
        .zeros(197, 11)
        .blanks(208, 33);
    return h.toString();
}

// Returns two records, segments P and Q, joined by a line break in a single string. One title is
// therefore one entry but two lines of the file, which the trailer's record count relies on.
QString TZUZuBancoBrasilSICOOB::GerarRegistroTransacao240(TZUZuTitulo* t)
{
    // The title's place in the slip list fixes its record numbers: index 0 takes 1 and 2, index 1
    // takes 3 and 4. Records generated in an order other than the list's would be numbered out of
    // sequence.
    const int i = IndiceTitulo(ZUZuBoleto(), t);
    const QString mov = zuzubancobrasilsicoob::Movimento(t->OcorrenciaOriginal.Tipo);
    RecusarOcorrenciaSemCodigo(mov, t, 240, fpNome);
    // Species letters and the two-digit codes this layout sends for them. A species that is not a
    // key here goes to the file as the title has it.
    static const std::map<QString, QString> especies = {
        {QStringLiteral("DM"), QStringLiteral("02")}, {QStringLiteral("LC"), QStringLiteral("07")},
        {QStringLiteral("RC"), QStringLiteral("17")}, {QStringLiteral("NP"), QStringLiteral("12")},
        {QStringLiteral("NS"), QStringLiteral("20")}, {QStringLiteral("ND"), QStringLiteral("19")},
        {QStringLiteral("DS"), QStringLiteral("04")}};
    // The code replaces the letters in the title itself, not just in the record: after this call a
    // DM title holds 02. Generating the record again is harmless to the field, since 02 is not a
    // key and stays as it is.
    const auto esp = especies.find(t->EspecieDoc);
    if (esp != especies.end())
        t->EspecieDoc = esp->second;

    // The interest of the title by the CNAB 240 codes: 1 an amount a day, 2 a monthly rate,
    // 3 none. The records of this layout have no field for a fine: it does not take the
    // interest's place (code 3 would have sent the title without interest).
    QString codJuros = QStringLiteral("3");
    int64_t juros = 0;
    // An exempt title sends code 3 and zero even if an amount is filled in. Otherwise the value
    // goes in hundredths: 1.50 a day gives code 1 and 150, and a monthly rate of 2.00 gives code 2
    // and 200.
    if (Positivo(t->ValorMoraJuros) && t->CodigoMoraJuros != cjIsento) {
        codJuros = t->CodigoMoraJuros == cjTaxaMensal ? QStringLiteral("2") : QStringLiteral("1");
        juros = Centavos(t->ValorMoraJuros);
    }
    // Days from the due date to the protest date, for positions 222-223. A missing protest date,
    // or one on or before the due date, leaves 0, and position 221 then says 0 instead of 1. Due
    // on the 10th with protest on the 15th sends 1 and 05.
    int dias = 0;
    if (t->DataProtesto().isValid() && t->DataProtesto() > t->Vencimento())
        dias = int(DiasEntre(t->Vencimento(), t->DataProtesto()));
    // Decides whether the discount date is sent: without a positive discount an empty date goes in
    // its place, so a date left over in the title does not reach the file.
    const bool desconto = Positivo(t->ValorDesconto);

    FixedRecord p = RegistroCnab(240, QStringLiteral("Segmento P"));
    p.literal(1, QStringLiteral("00000003"))
        .number(9, 5, 2 * i + 1)
        .literal(14, QStringLiteral("P"))
        .blanks(15, 1)
        .literal(16, mov)
        .blanks(18, 23)
        .number(41, 17, FormatarNossoNumero(t))
        .literal(58, QStringLiteral("9"))
        .text(59, 2, t->EspecieDoc)
        .literal(61, QStringLiteral("2"))
        .blanks(62, 1)
        .textRight(63, 15, t->SeuNumero)
        .date(78, 8, t->Vencimento(), QStringLiteral("ddMMyyyy"))
        .number(86, 15, Centavos(t->ValorDocumento))
        .zeros(101, 6)
        .text(107, 1, t->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"))
        .blanks(108, 2)
        .date(110, 8, t->DataProcessamento, QStringLiteral("ddMMyyyy"))
        .literal(118, codJuros)
        .number(119, 15, juros)
        .zeros(134, 9)
        .date(143, 8, desconto ? t->DataDesconto : QDate(), QStringLiteral("ddMMyyyy"))
        .number(151, 15, Centavos(t->ValorDesconto))
        .number(166, 15, Centavos(t->ValorIOF))  // the IOF in its own field, as the return reads it
        .number(181, 15, Centavos(t->ValorAbatimento))
        .textRight(196, 25, t->NumeroDocumento)
        .text(221, 1, dias == 0 ? QStringLiteral("0") : QStringLiteral("1"))
        .number(222, 2, dias)
        .zeros(224, 4)
        .literal(228, QStringLiteral("09"))
        .zeros(230, 10)
        .zeros(240, 1);

    const TZUZuSacado& s = t->Sacado;
    const TZUZuSacadoAvalista& av = s.SacadoAvalista;
    // Street and number are joined by a comma, and the complement follows only when there is one,
    // which avoids a dangling comma at the end.
    QString endereco = s.Logradouro + QStringLiteral(", ") + s.Numero;
    if (!s.Complemento.isEmpty())
        endereco += QStringLiteral(", ") + s.Complemento;
    FixedRecord q = RegistroCnab(240, QStringLiteral("Segmento Q"));
    // Repeats the movement code of segment P and takes the record number right after it, so the
    // two stay a pair.
    q.literal(1, QStringLiteral("00000003"))
        .number(9, 5, 2 * i + 2)
        .literal(14, QStringLiteral("Q"))
        .blanks(15, 1)
        .literal(16, mov)
        .text(18, 2, s.Pessoa == pFisica ? QStringLiteral("01") : QStringLiteral("02"))
        .number(20, 14, OnlyNumber(s.CNPJCPF))
        .textRight(34, 40, s.NomeSacado)
        .textRight(74, 40, endereco)
        .textRight(114, 15, s.Bairro)
        .number(129, 8, OnlyNumber(s.CEP))
        .textRight(137, 15, s.Cidade)
        .textRight(152, 2, s.UF)
        .text(154, 2, TipoPessoa(av.Pessoa, "01", "02", "09"))
        .number(156, 14, OnlyNumber(av.CNPJCPF))
        .text(170, 40, av.NomeAvalista)
        .blanks(210, 31);
    return p.toString() + CRLF + q.toString();
}

// Expects ARemessa to hold the header and one entry per title, with the trailer not yet added. The
// amount comes from the slip list and not from the entries, so both must cover the same titles.
QString TZUZuBancoBrasilSICOOB::GerarRegistroTrailler240(QStringList& ARemessa)
{
    Money total;
    for (const auto& titulo : ZUZuBoleto()->ListadeBoletos())
        total += titulo->ValorDocumento;
    FixedRecord t = RegistroCnab(240, QStringLiteral("Trailer"));
    // Doubling the entries gives the number of lines in the file: with the header and three titles
    // there are 4 entries, and 2 * 4 = 8 is one header, six segments and this trailer.
    t.literal(1, QStringLiteral("00000005"))
        .blanks(9, 9)
        .number(18, 6, 2 * int(ARemessa.size()))
        .number(24, 17, Centavos(total))
        .zeros(41, 6)
        .blanks(47, 194);
    return t.toString();
}

// ---------------------------------------------------------------------------
// Return

void TZUZuBancoBrasilSICOOB::LerRetorno240(QStringList& ARetorno)
{
    TZUZuBoleto* b = ZUZuBoleto();
    TZUZuCedente* c = Cedente();
    // The list must have at least one line, since first() on an empty list is undefined. The bank
    // number is checked before anything of the slip object is changed.
    const QString& h = ARetorno.first();
    ConferirBancoRetorno240(h, fpNumeroCorrespondente, b->NomeArqRetorno, fpNome);
    b->DataArquivo = DataDDMMAAAA(h, 189);
    b->NumeroArquivo = Inteiro(h, 158, 6);
    const QString nome = Campo(h, 71, 30).trimmed();

    const QString segunda = ARetorno.size() > 1 ? ARetorno[1] : QString();
    // A person's CPF comes zero-filled to the width of a CNPJ.
    const QString cnpj = InscricaoDoArquivo(Campo(segunda, 136, 14), PessoaDoArquivo(Inteiro(segunda, 134, 2)));
    // Comes before the payee and the title list are overwritten, so a file refused here leaves
    // them as they were.
    ValidarDadosRetorno(QString(), QString(), cnpj);
    c->Nome = nome;
    c->setTipoInscricao(Inteiro(segunda, 134, 2) == 1 ? pFisica : pJuridica);
    // The payee's name is replaced in any case, but a file without a registration number keeps the
    // one already set.
    if (!cnpj.isEmpty())
        c->setCNPJCPF(cnpj);

    b->ListadeBoletos().Clear();
    // Remembers the bank's own width of 7, because the field is about to be widened to 20 for the
    // texts that are stored as the file has them.
    const int tamanhoDoBanco = fpTamanhoMaximoNossoNum;
    GuardaTamanhoNossoNumero guarda(this);
    fpTamanhoMaximoNossoNum = 20;
    // The title that the last segment T created; the segment after it fills in the amounts. It is
    // null until the first T, so a detail that comes before one is skipped.
    TZUZuTitulo* t = nullptr;
    // Leaves out the first and last lines, the file's header and trailer. Batch records in between
    // are dropped by position 8, which is 3 only for details.
    for (int i = 1; i < int(ARetorno.size()) - 1; ++i) {
        const QString& l = ARetorno[i];
        if (Campo(l, 8, 1) != QLatin1String("3"))
            continue;
        if (Campo(l, 14, 1) == QLatin1String("T")) {
            t = b->CriarTituloNaLista();
            // Must come before the reasons are read, as their texts are chosen by the occurrence
            // type.
            t->OcorrenciaOriginal.LerCodigo(Inteiro(l, 16, 2));
            // Segment P sent the convênio's ten digits and the title's seven: the title read
            // back holds those seven, as it was registered; any other text is kept whole.
            const QString campo = Campo(l, 38, 20).trimmed();
            const QString convenio = Cedente()->Convenio.trimmed();
            // True when the text is all digits, anything ahead of the last 17 is zeros, and those
            // 17 begin with the padded convênio. With convênio 1234567, the field
            // 00000012345670000042 passes: three extra zeros, then 0001234567, then the sequence
            // 0000042. The size test comes first so that left and right never work on a shorter
            // text.
            const bool comoARemessa = campo.size() >= 17 && OnlyNumber(campo) == campo && convenio.size() <= 10
                && campo.left(campo.size() - 17).count(QLatin1Char('0')) == campo.size() - 17
                && campo.right(17).left(10) == PadLeft(convenio, 10, QLatin1Char('0'));
            if (comoARemessa) {
                // The bank's width applies only while the seven-digit sequence is stored; it goes
                // back to 20 at once, because the next title may need its full text kept.
                fpTamanhoMaximoNossoNum = tamanhoDoBanco;
                t->setNossoNumero(campo.right(7));
                fpTamanhoMaximoNossoNum = 20;
            } else {
                t->setNossoNumero(Campo(l, 38, 20));
            }
            t->setCarteira(Campo(l, 58, 2));
            t->NumeroDocumento = Campo(l, 60, 15);
            t->setVencimento(DataDDMMAAAA(l, 75));
            t->ValorDocumento = Valor(l, 83, 15);
            t->SeuNumero = Campo(l, 106, 25);
            t->ValorDespesaCobranca = Valor(l, 200, 15);
            // Five reason codes of two characters, at 215, 217, 219, 221 and 223.
            for (int p = 215; p < 225; p += 2) {
                const QString motivo = Campo(l, p, 2);
                // A blank pair must be skipped here: converted to a number it would become 0,
                // which is a real reason in some of the tables.
                if (motivo.trimmed().isEmpty())
                    continue;
                t->MotivoRejeicaoComando.append(motivo);
                t->DescricaoMotivoRejeicaoComando.append(
                    CodMotivoRejeicaoToDescricao(t->OcorrenciaOriginal.Tipo, StrToIntDef(motivo, 0)));
            }
        } else if (t) {
            // Segment U: each amount from its own field.
            t->ValorMoraJuros = Valor(l, 18, 15);
            t->ValorDesconto = Valor(l, 33, 15);
            t->ValorAbatimento = Valor(l, 48, 15);
            t->ValorIOF = Valor(l, 63, 15);
            t->ValorRecebido = Valor(l, 78, 15);
            t->ValorOutrasDespesas = Valor(l, 108, 15);
            t->ValorOutrosCreditos = Valor(l, 123, 15);
            t->DataOcorrencia = DataDDMMAAAA(l, 138);
            t->DataCredito = DataDDMMAAAA(l, 146);
        }
    }
}

// ---------------------------------------------------------------------------
// Occurrence and reason tables

TZUZuTipoOcorrencia TZUZuBancoBrasilSICOOB::CodOcorrenciaToTipo(int CodOcorrencia)
{
    for (const auto& c : zuzubancobrasilsicoob::CodigosRetorno())
        if (c.codigo == CodOcorrencia)
            return c.doCodigo;
    return toRetornoOutrasOcorrencias;
}

// Matches on paraCodigo, not doCodigo, so types such as toRetornoDebitoEmConta get their own code
// even though that code reads back as another type. A type without a row gives 02.
QString TZUZuBancoBrasilSICOOB::TipoOCorrenciaToCod(TZUZuTipoOcorrencia t)
{
    for (const auto& c : zuzubancobrasilsicoob::CodigosRetorno())
        if (c.paraCodigo == t)
            return ZeroFill(c.codigo, 2);
    return QStringLiteral("02");
}

QString TZUZuBancoBrasilSICOOB::TipoOcorrenciaToDescricao(TZUZuTipoOcorrencia t)
{
    // Goes through the code to find the caption, so a type without a row takes the caption of 02.
    // The empty string at the end is not reached as long as 02 stays in the table.
    const int codigo = TipoOCorrenciaToCod(t).toInt();
    for (const auto& c : zuzubancobrasilsicoob::CodigosRetorno())
        if (c.codigo == codigo)
            return QString::fromUtf8(c.texto);
    return QString();
}

// Inverse of Movimento. A code without a case, 01 among them, reads as a registration.
TZUZuTipoOcorrencia TZUZuBancoBrasilSICOOB::CodOcorrenciaToTipoRemessa(int CodOcorrencia)
{
    switch (CodOcorrencia) {
    case 2: return toRemessaBaixar;
    case 4: return toRemessaConcederAbatimento;
    case 5: return toRemessaCancelarAbatimento;
    case 6: return toRemessaAlterarVencimento;
    case 7: return toRemessaConcederDesconto;
    case 8: return toRemessaCancelarDesconto;
    case 9: return toRemessaProtestar;
    case 10: return toRemessaCancelarInstrucaoProtestoBaixa;
    case 31: return toRemessaOutrasOcorrencias;
    default: return toRemessaRegistrar;
    }
}

// The same number means different things under different occurrences: 9 is a settlement at the
// registry office for a settled title but a duplicate nosso número for a refused command. The
// occurrence therefore picks the table first, and an occurrence without one gives an empty text
// whatever the code.
QString TZUZuBancoBrasilSICOOB::CodMotivoRejeicaoToDescricao(TZUZuTipoOcorrencia t, int CodMotivo)
{
    static const Motivos baixa = {{0, QStringLiteral("00-Solicitada pelo cliente")},
                                  {15, QStringLiteral("15-Protestado")},
                                  {90, QStringLiteral("90-Baixa automática")}};
    static const Motivos liquidacao = {{1, QStringLiteral("01-Liquidação normal")},
                                       {9, QStringLiteral("09-Liquidação em cartório")}};
    static const Motivos confirmado = {{0, QStringLiteral("00-Por meio magnético")},
                                       {11, QStringLiteral("11-Por via convencional")},
                                       {16, QStringLiteral("16-Por alteração do código do cedente")},
                                       {17, QStringLiteral("17-Por alteração da variação")},
                                       {18, QStringLiteral("18-Por alteração de carteira")}};
    const Motivos* tabela = nullptr;
    switch (t) {
    case toRetornoBaixado:
    case toRetornoBaixaSolicitada: tabela = &baixa; break;
    case toRetornoLiquidado:
    case toRetornoLiquidadoEmCartorio: tabela = &liquidacao; break;
    case toRetornoRegistroConfirmado: tabela = &confirmado; break;
    case toRetornoComandoRecusado: tabela = &zuzubancobrasilsicoob::MotivosComandoRecusado(); break;
    default: return QString();
    }
    return TextoDoMotivo(tabela, CodMotivo);
}
