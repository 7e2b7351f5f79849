// The remote-server handling given the program's internet probe and address pages,
// pointed at a small local HTTP stub.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <atomic>
#include <thread>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "data/ConexaoRemota.h"
#include "platform/IniFile.h"
#include "shell/ServicosConexaoRemota.h"

namespace {

// Answers every request with one fixed body until stopped.
class HttpStub {
public:
    // The address asks for port 0, so the system picks a free one and getsockname reads it back
    // for port(). The thread starts last, once the socket is listening, so a client connecting
    // right after construction is queued instead of refused.
    explicit HttpStub(std::string body) : body_(std::move(body))
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 8);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] {
            for (;;) {
                const int c = ::accept(fd_, nullptr, nullptr);
                if (c < 0) return;
                char buf[2048];
                (void)::read(c, buf, sizeof buf);
                // Content-Length is taken from the body, so an empty body still makes a complete
                // reply. One reply is sent per connection.
                const std::string reply = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: "
                                          + std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_;
                (void)::write(c, reply.data(), reply.size());
                ::close(c);
            }
        });
    }
    // Shutting down the listening socket makes the blocked accept return an error, which is how
    // the thread leaves its loop. The join must come after that, or it would wait for a thread
    // still accepting.
    ~HttpStub()
    {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    int port() const { return port_; }

private:
    std::string body_;
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
};

class ServicosConexao : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SetProgramFolderForTests(dir.path());
        InstalarServicosConexaoRemota();
    }
    void TearDown() override
    {
        RestaurarConexaoRemotaServicos();
        SetProgramFolderForTests(QString());
    }
    // Sends the four addresses to the same local port through the settings file in the temporary
    // program folder.
    void pointAt(int port)
    {
        TIniFile ini(dir.filePath("ConfigCaminhos.ini"));
        const QString url = QStringLiteral("http://127.0.0.1:%1/").arg(port);
        for (const char* k : {"URL_SITE_KORVA", "URL_PORTAL", "URL_IP_EXTERNO", "URL_ECO_IP"}) ini.WriteString("Internet", k, url);
        ini.WriteString("Internet", "TIMEOUT_MS", "3000");
    }
    QTemporaryDir dir;
};

TEST_F(ServicosConexao, TheProbesAndAddressPagesOfTheSettingsAreUsed)
{
    {
        // The address expected below is the second field between semicolons, 203.0.113.5.
        HttpStub stub("x;203.0.113.5;servidor.exemplo;");
        pointAt(stub.port());
        EXPECT_TRUE(ConexaoRemotaServicos().VerificarConexaoInternet());
        EXPECT_EQ(ConexaoRemotaServicos().IpExternoObj(), "203.0.113.5");
    }
    int closed = 0;
    {
        // The stub ends with this block and leaves a port number that nothing listens on, so the
        // next requests are refused.
        HttpStub gone("");
        closed = gone.port();
    }
    pointAt(closed);
    EXPECT_FALSE(ConexaoRemotaServicos().VerificarConexaoInternet());
    EXPECT_EQ(ConexaoRemotaServicos().IpExternoObj(), "ERRO_IP");
    EXPECT_EQ(ConexaoRemotaServicos().PegarIPExterno(), "ERRO_IP");
}

} // namespace
