// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/NatsLink.h"

#include <nats/nats.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

namespace tarvoss::net {

namespace {

constexpr int64_t kConnectTimeoutMs = 3000;
constexpr int64_t kReconnectWaitMs = 250;
constexpr int64_t kJetStreamWaitMs = 5000;
constexpr int32_t kMaxValueBytes = 4096;
constexpr int kClusterReplicas = 3;
constexpr int kLeaderRetryMs = 100;
// Messages sent without waiting that may be unanswered at once on one connection; past it a send
// waits this long for room and is refused, so the game's frame is never held up for long.
constexpr int64_t kMaxInFlight = 512;
constexpr int64_t kInFlightRoomWaitMs = 2;
// How long the last answers are awaited when the connection closes: what was sent last (the
// battle's final hash) reaches the server before the program ends.
constexpr int64_t kCloseWaitMs = 2000;

std::string statusText(natsStatus s) {
    const char* last = nats_GetLastError(nullptr);
    std::string text = natsStatus_GetText(s);
    if (last && *last && text != last) text += std::string(" (") + last + ")";
    return text;
}

void setError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

class NatsSubscription final : public Subscription {
public:
    explicit NatsSubscription(natsSubscription* sub) : sub_(sub) {}
    ~NatsSubscription() override {
        natsSubscription_Unsubscribe(sub_);
        natsSubscription_Destroy(sub_);
    }
    std::optional<std::string> next(int timeoutMs) override {
        natsMsg* msg = nullptr;
        if (natsSubscription_NextMsg(&msg, sub_, timeoutMs) != NATS_OK || !msg) return std::nullopt;
        std::string data(natsMsg_GetData(msg), static_cast<std::size_t>(natsMsg_GetDataLength(msg)));
        keptAtMs_ = 0;
        jsMsgMetaData* meta = nullptr;
        if (natsMsg_GetMetaData(&meta, msg) == NATS_OK && meta) {
            keptAtMs_ = meta->Timestamp / 1'000'000;
            jsMsgMetaData_Destroy(meta);
        }
        natsMsg_Destroy(msg);
        return data;
    }
    std::int64_t keptAtMs() const override { return keptAtMs_; }

private:
    natsSubscription* sub_;
    std::int64_t keptAtMs_ = 0;
};

// Answers to messages sent without waiting, filled on the connection's thread and taken on the
// caller's. Each message sent is counted until its handler has finished with this object, or the
// library has given the message back unanswered; it may go only once the count is back to none.
class Answers {
public:
    static void heard(jsCtx*, natsMsg* msg, jsPubAck* ack, jsPubAckErr* failure, void* closure) {
        auto* self = static_cast<Answers*>(closure);
        PublishAnswer a{std::string(natsMsg_GetData(msg), static_cast<std::size_t>(natsMsg_GetDataLength(msg))), ""};
        if (!ack) {
            a.error = "the server did not keep the event: ";
            a.error += failure && failure->ErrText ? failure->ErrText : natsStatus_GetText(failure ? failure->Err : NATS_ERR);
        }
        std::string subject = natsMsg_GetSubject(msg);
        natsMsg_Destroy(msg);
        // The last touch of this object: once the count is down, the closing side may free it.
        std::lock_guard lock(self->mutex_);
        self->bySubject_[subject].push_back(std::move(a));
        --self->unanswered_;
        self->done_.notify_all();
    }
    std::vector<PublishAnswer> take(const std::string& subject) {
        std::lock_guard lock(mutex_);
        auto it = bySubject_.find(subject);
        if (it == bySubject_.end()) return {};
        std::vector<PublishAnswer> out = std::move(it->second);
        bySubject_.erase(it);
        return out;
    }
    void sent() {
        std::lock_guard lock(mutex_);
        ++unanswered_;
    }
    long unanswered() {
        std::lock_guard lock(mutex_);
        return unanswered_;
    }
    // Messages the library gave back: their handlers will never run.
    void givenBack(long count) {
        std::lock_guard lock(mutex_);
        unanswered_ -= count;
    }
    // Waits for the handlers still to run (or running); true when none is left.
    bool settled(std::chrono::milliseconds wait) {
        std::unique_lock lock(mutex_);
        return done_.wait_for(lock, wait, [this] { return unanswered_ <= 0; });
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    long unanswered_ = 0;
    std::map<std::string, std::vector<PublishAnswer>> bySubject_;
};

class NatsConnection final : public NatsLink {
public:
    NatsConnection(natsConnection* nc, jsCtx* js, std::unique_ptr<Answers> answers)
        : nc_(nc), js_(js), replicas_(replicasFor(nc)), answers_(std::move(answers)) {}
    ~NatsConnection() override {
        for (auto& [name, kv] : buckets_) kvStore_Destroy(kv);
        dropUnanswered();
        jsCtx_Destroy(js_);
        natsConnection_Close(nc_);
        natsConnection_Destroy(nc_);
    }

    bool connected() const override { return natsConnection_Status(nc_) == NATS_CONN_STATUS_CONNECTED; }

    bool openBucket(const std::string& bucket, std::string* error) override {
        if (buckets_.count(bucket)) return true;
        kvStore* kv = nullptr;
        natsStatus s = js_KeyValue(&kv, js_, bucket.c_str());
        if (s == NATS_NOT_FOUND) {
            kvConfig cfg;
            kvConfig_Init(&cfg);
            cfg.Bucket = bucket.c_str();
            cfg.History = 1;
            cfg.MaxValueSize = kMaxValueBytes;
            cfg.StorageType = js_FileStorage;
            cfg.Replicas = replicas_;
            s = js_CreateKeyValue(&kv, js_, &cfg);
        }
        if (s != NATS_OK) {
            setError(error, "cannot open the key-value bucket '" + bucket + "': " + statusText(s));
            return false;
        }
        buckets_[bucket] = kv;
        return true;
    }

    std::optional<KvEntry> get(const std::string& bucket, const std::string& key) override {
        KvEntry entry;
        return read(bucket, key, &entry) == KvRead::Found ? std::optional<KvEntry>(entry) : std::nullopt;
    }

    KvRead read(const std::string& bucket, const std::string& key, KvEntry* entry) override {
        kvStore* kv = store(bucket);
        if (!kv) return KvRead::Failed;
        kvEntry* e = nullptr;
        const natsStatus s = kvStore_Get(&e, kv, key.c_str());
        if (s == NATS_NOT_FOUND) return KvRead::Missing;  // never written, deleted or purged
        if (s != NATS_OK || !e) return KvRead::Failed;
        if (entry)
            *entry = {std::string(static_cast<const char*>(kvEntry_Value(e)), static_cast<std::size_t>(kvEntry_ValueLen(e))),
                      kvEntry_Revision(e)};
        kvEntry_Destroy(e);
        return KvRead::Found;
    }

    KvWrite create(const std::string& bucket, const std::string& key, const std::string& value) override {
        kvStore* kv = store(bucket);
        if (!kv) return KvWrite::Failed;
        uint64_t rev = 0;
        return written(bucket, key, value, [&] {
            return kvStore_Create(&rev, kv, key.c_str(), value.data(), static_cast<int>(value.size()));
        });
    }

    KvWrite update(const std::string& bucket, const std::string& key, const std::string& value,
                   std::uint64_t revision) override {
        kvStore* kv = store(bucket);
        if (!kv) return KvWrite::Failed;
        uint64_t rev = 0;
        return written(bucket, key, value, [&] {
            return kvStore_Update(&rev, kv, key.c_str(), value.data(), static_cast<int>(value.size()), revision);
        });
    }

    bool remove(const std::string& bucket, const std::string& key) override {
        kvStore* kv = store(bucket);
        return kv && kvStore_Purge(kv, key.c_str(), nullptr) == NATS_OK;
    }

    std::vector<std::string> keys(const std::string& bucket) override {
        std::vector<std::string> out;
        kvStore* kv = store(bucket);
        kvKeysList list = {};
        if (!kv || kvStore_Keys(&list, kv, nullptr) != NATS_OK) return out;
        for (int i = 0; i < list.Count; ++i) out.emplace_back(list.Keys[i]);
        kvKeysList_Destroy(&list);
        return out;
    }

    bool openStream(const std::string& stream, const std::string& subject, std::string* error) override {
        jsStreamInfo* info = nullptr;
        jsErrCode code = jsErrCode(0);
        if (js_GetStreamInfo(&info, js_, stream.c_str(), nullptr, &code) == NATS_OK) {
            jsStreamInfo_Destroy(info);
            return true;
        }
        jsStreamConfig cfg;
        jsStreamConfig_Init(&cfg);
        const char* subjects[] = {subject.c_str()};
        cfg.Name = stream.c_str();
        cfg.Subjects = subjects;
        cfg.SubjectsLen = 1;
        cfg.Storage = js_FileStorage;
        cfg.Replicas = replicas_;
        natsStatus s = js_AddStream(&info, js_, &cfg, nullptr, &code);
        if (s != NATS_OK) {
            setError(error, "cannot make the stream '" + stream + "': " + statusText(s));
            return false;
        }
        jsStreamInfo_Destroy(info);
        return true;
    }

    bool deleteStream(const std::string& stream) override {
        return js_DeleteStream(js_, stream.c_str(), nullptr, nullptr) == NATS_OK;
    }

    bool publishDurable(const std::string& subject, const std::string& data, std::string* error) override {
        jsPubAck* ack = nullptr;
        natsStatus s =
            js_Publish(&ack, js_, subject.c_str(), data.data(), static_cast<int>(data.size()), nullptr, nullptr);
        jsPubAck_Destroy(ack);
        if (s != NATS_OK) setError(error, "the server did not keep the event: " + statusText(s));
        return s == NATS_OK;
    }

    bool publishDurableLater(const std::string& subject, const std::string& data, std::string* error) override {
        jsPubOptions po;
        jsPubOptions_Init(&po);
        po.MaxWait = kJetStreamWaitMs;  // no answer in time is a failure, answered like the others
        natsStatus s = js_PublishAsync(js_, subject.c_str(), data.data(), static_cast<int>(data.size()), &po);
        if (s != NATS_OK) {
            setError(error, "the event could not be sent: " + statusText(s));
            return false;
        }
        answers_->sent();
        return true;
    }

    std::vector<PublishAnswer> takeAnswers(const std::string& subject) override { return answers_->take(subject); }

    std::unique_ptr<Subscription> readStream(const std::string& subject, std::string* error) override {
        jsSubOptions so;
        jsSubOptions_Init(&so);
        so.Ordered = true;
        so.Config.DeliverPolicy = js_DeliverAll;
        natsSubscription* sub = nullptr;
        natsStatus s = js_SubscribeSync(&sub, js_, subject.c_str(), nullptr, &so, nullptr);
        if (s != NATS_OK) {
            setError(error, "cannot read the stream of '" + subject + "': " + statusText(s));
            return nullptr;
        }
        return std::make_unique<NatsSubscription>(sub);
    }

    bool publish(const std::string& subject, const std::string& data) override {
        return natsConnection_Publish(nc_, subject.c_str(), data.data(), static_cast<int>(data.size())) ==
               NATS_OK;
    }

    std::unique_ptr<Subscription> listen(const std::string& subject, std::string* error) override {
        natsSubscription* sub = nullptr;
        natsStatus s = natsConnection_SubscribeSync(&sub, nc_, subject.c_str());
        if (s == NATS_OK) s = natsConnection_Flush(nc_);  // listening before anything is sent
        if (s != NATS_OK) {
            if (sub) natsSubscription_Destroy(sub);
            setError(error, "cannot listen to '" + subject + "': " + statusText(s));
            return nullptr;
        }
        return std::make_unique<NatsSubscription>(sub);
    }

private:
    // The servers the connection knows: those given and those the cluster told it of.
    static int replicasFor(natsConnection* nc) {
        char** servers = nullptr;
        int count = 0;
        if (natsConnection_GetServers(nc, &servers, &count) != NATS_OK) return 1;
        for (int i = 0; i < count; ++i) free(servers[i]);
        free(servers);
        return count >= kClusterReplicas ? kClusterReplicas : 1;
    }

    // What is still unanswered at the close is awaited a while, then taken back from the library
    // so that no answer can reach the handler after the connection has gone. A handler the
    // library had already started is let finish before the answers go; should one never finish,
    // they are left to the end of the program rather than freed under it.
    void dropUnanswered() {
        // (The library's list of them may only be asked for once something was sent this way.)
        if (answers_->unanswered() == 0) return;
        jsPubOptions po;
        jsPubOptions_Init(&po);
        po.MaxWait = kCloseWaitMs;
        if (!connected() || js_PublishAsyncComplete(js_, &po) != NATS_OK) {
            natsMsgList left = {};
            if (js_PublishAsyncGetPendingList(&left, js_) == NATS_OK) {
                answers_->givenBack(left.Count);
                natsMsgList_Destroy(&left);
            }
        }
        if (!answers_->settled(std::chrono::milliseconds(kCloseWaitMs))) (void)answers_.release();
    }

    kvStore* store(const std::string& bucket) {
        auto it = buckets_.find(bucket);
        return it == buckets_.end() ? nullptr : it->second;
    }

    // On a cluster, a bucket just made, or one whose node has gone, has no leader for a moment
    // and nobody answers its writes: they are tried again for a while instead of failing.
    template <class Write>
    static natsStatus untilAnswered(Write write, bool* retried = nullptr) {
        natsStatus s = write();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kJetStreamWaitMs);
        while ((s == NATS_NO_RESPONDERS || s == NATS_TIMEOUT) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kLeaderRetryMs));
            if (retried) *retried = true;
            s = write();
        }
        return s;
    }

    // A write tried again after a lost answer may find its own first try kept: the key then
    // exists (create) or has moved on (update) with our value in it, which is no conflict.
    template <class Write>
    KvWrite written(const std::string& bucket, const std::string& key, const std::string& value, Write write) {
        bool retried = false;
        const KvWrite w = outcome(untilAnswered(write, &retried));
        if (w == KvWrite::Conflict && retried) {
            auto kept = get(bucket, key);
            if (kept && kept->value == value) return KvWrite::Done;
        }
        return w;
    }

    static KvWrite outcome(natsStatus s) {
        if (s == NATS_OK) return KvWrite::Done;
        // A key that exists (create) or moved on (update) is a conflict: someone else wrote first.
        return s == NATS_ERR ? KvWrite::Conflict : KvWrite::Failed;
    }

    natsConnection* nc_;
    jsCtx* js_;
    // How many servers keep each stream and bucket this link makes: 3 on a cluster of three
    // or more nodes (one of them may go without losing anything), else 1.
    int replicas_;
    std::map<std::string, kvStore*> buckets_;
    std::unique_ptr<Answers> answers_;
};

natsOptions* optionsFor(const ServerAccess& access, natsStatus* s) {
    natsOptions* opts = nullptr;
    *s = natsOptions_Create(&opts);
    const std::vector<std::string> urls = serverUrls(access.url);
    std::vector<const char*> servers;
    for (const std::string& u : urls) servers.push_back(u.c_str());
    if (*s == NATS_OK) *s = natsOptions_SetServers(opts, servers.data(), static_cast<int>(servers.size()));
    if (*s == NATS_OK) *s = natsOptions_SetTimeout(opts, kConnectTimeoutMs);
    if (*s == NATS_OK) *s = natsOptions_SetName(opts, "tarvoss");
    if (*s == NATS_OK) *s = natsOptions_SetMaxReconnect(opts, -1);  // keep trying: a server may come back
    if (*s == NATS_OK) *s = natsOptions_SetReconnectWait(opts, kReconnectWaitMs);
    // What is published goes out at once, not with the library's next flush a moment later: an
    // event sent without waiting for its answer would otherwise lie in the buffer for a frame.
    if (*s == NATS_OK) *s = natsOptions_SetSendAsap(opts, true);
    if (*s == NATS_OK && !access.user.empty())
        *s = natsOptions_SetUserInfo(opts, access.user.c_str(), access.password.c_str());
    if (*s == NATS_OK && !access.credsFile.empty())
        *s = natsOptions_SetUserCredentialsFromFiles(opts, access.credsFile.c_str(), nullptr);
    return opts;
}

}  // namespace

std::vector<std::string> serverUrls(const std::string& url) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t comma; (comma = url.find(',', start)) != std::string::npos; start = comma + 1)
        out.push_back(url.substr(start, comma - start));
    out.push_back(url.substr(start));
    return out;
}

namespace {

std::string checkOneUrl(const std::string& url) {
    constexpr std::string_view kScheme = "nats://";
    if (url.rfind(kScheme, 0) != 0) return "the server address must start with nats://";
    std::string rest = url.substr(kScheme.size());
    if (rest.find('@') != std::string::npos)
        return "give the user and password with --user and --password (or --creds), not in the address";
    std::size_t colon = rest.rfind(':');
    if (rest.empty() || colon == 0 || colon == std::string::npos || colon + 1 == rest.size())
        return "the server address must be nats://HOST:PORT";
    for (char c : rest.substr(colon + 1))
        if (c < '0' || c > '9') return "the server address must be nats://HOST:PORT";
    return "";
}

}  // namespace

std::string checkServerUrl(const std::string& url) {
    for (const std::string& one : serverUrls(url)) {
        std::string bad = checkOneUrl(one);
        if (!bad.empty()) return bad;
    }
    return "";
}

std::unique_ptr<NatsLink> NatsLink::connect(const ServerAccess& access, std::string* error) {
    std::string bad = checkServerUrl(access.url);
    if (!bad.empty()) {
        setError(error, bad);
        return nullptr;
    }
    natsStatus s = NATS_OK;
    natsOptions* opts = optionsFor(access, &s);
    natsConnection* nc = nullptr;
    if (s == NATS_OK) s = natsConnection_Connect(&nc, opts);
    natsOptions_Destroy(opts);
    if (s != NATS_OK) {
        setError(error, "cannot connect to " + access.url + ": " + natsStatus_GetText(s));
        return nullptr;
    }
    auto answers = std::make_unique<Answers>();
    jsOptions jo;
    jsOptions_Init(&jo);
    jo.Wait = kJetStreamWaitMs;
    jo.PublishAsync.MaxPending = kMaxInFlight;
    jo.PublishAsync.StallWait = kInFlightRoomWaitMs;
    jo.PublishAsync.AckHandler = &Answers::heard;
    jo.PublishAsync.AckHandlerClosure = answers.get();
    jsCtx* js = nullptr;
    s = natsConnection_JetStream(&js, nc, &jo);
    if (s != NATS_OK) {
        natsConnection_Destroy(nc);
        setError(error, "the server at " + access.url + " offers no JetStream: " + natsStatus_GetText(s));
        return nullptr;
    }
    return std::make_unique<NatsConnection>(nc, js, std::move(answers));
}

}  // namespace tarvoss::net
