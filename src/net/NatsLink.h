// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The connection to a NATS server with JetStream: key-value buckets, durable streams and
// plain subjects. The only code that sees the NATS client library. Every call answers with a
// result and a message instead of throwing, and none of them writes the password anywhere.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarvoss::net {

struct ServerAccess {
    std::string url;        // nats://HOST:PORT, or the nodes of a cluster separated by commas
    std::string user;       // with password, when the server asks for them
    std::string password;
    std::string credsFile;  // or a credentials file
};

// "" when the address will do, or why not: each of its comma-separated parts must be
// nats://HOST:PORT (credentials inside it are refused: they would show in the process list and
// in messages).
std::string checkServerUrl(const std::string& url);
// The parts of a comma-separated list of addresses.
std::vector<std::string> serverUrls(const std::string& url);

enum class KvWrite { Done, Conflict, Failed };
// A read that tells a key that is not there from a server that did not answer.
enum class KvRead { Found, Missing, Failed };

// The server's answer to a message published without waiting: "" when it kept it, else why not.
struct PublishAnswer {
    std::string data;
    std::string error;
};

struct KvEntry {
    std::string value;
    std::uint64_t revision = 0;
};

// Messages arriving on one subscription, oldest first.
class Subscription {
public:
    virtual ~Subscription() = default;
    // The next message's data, or nothing when none came within the time.
    virtual std::optional<std::string> next(int timeoutMs) = 0;
    // When the server kept the message next() gave last, in milliseconds of its clock since
    // 1970: the same on every client, since it is kept with the message. 0 where the server
    // keeps no time (a message only passed on).
    virtual std::int64_t keptAtMs() const { return 0; }
};

class NatsLink {
public:
    static std::unique_ptr<NatsLink> connect(const ServerAccess& access, std::string* error);
    virtual ~NatsLink() = default;

    virtual bool connected() const = 0;

    // Key-value buckets, kept in files by the server; opened (and made when missing) first.
    virtual bool openBucket(const std::string& bucket, std::string* error) = 0;
    virtual std::optional<KvEntry> get(const std::string& bucket, const std::string& key) = 0;
    virtual KvRead read(const std::string& bucket, const std::string& key, KvEntry* entry) = 0;
    virtual KvWrite create(const std::string& bucket, const std::string& key, const std::string& value) = 0;
    virtual KvWrite update(const std::string& bucket, const std::string& key, const std::string& value,
                           std::uint64_t revision) = 0;
    virtual bool remove(const std::string& bucket, const std::string& key) = 0;
    virtual std::vector<std::string> keys(const std::string& bucket) = 0;

    // Durable streams: one subject's messages, kept in files, in the order the server took them.
    virtual bool openStream(const std::string& stream, const std::string& subject, std::string* error) = 0;
    virtual bool deleteStream(const std::string& stream) = 0;
    virtual bool publishDurable(const std::string& subject, const std::string& data, std::string* error) = 0;
    // Sends without waiting for the server to say it kept the message: false only when it could
    // not be sent at all (the connection closed, or too many sent and not yet answered). The
    // answers arrive on the connection's own thread and wait, per subject, until taken.
    virtual bool publishDurableLater(const std::string& subject, const std::string& data, std::string* error) = 0;
    virtual std::vector<PublishAnswer> takeAnswers(const std::string& subject) = 0;
    // Every message of the subject from the stream's start, then each new one.
    virtual std::unique_ptr<Subscription> readStream(const std::string& subject, std::string* error) = 0;

    // Plain subjects: what is published reaches whoever listens now, and is not kept.
    virtual bool publish(const std::string& subject, const std::string& data) = 0;
    virtual std::unique_ptr<Subscription> listen(const std::string& subject, std::string* error) = 0;
};

}  // namespace tarvoss::net
