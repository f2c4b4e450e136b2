/* A stand-in for the ALSA sequencer, preloaded into Qtractor by its test: these machines have no
   /dev/snd/seq, and Qtractor starts neither its audio nor its MIDI engine without a sequencer.
   It is a sequencer with no other clients and no events: Qtractor's own ports and queue exist,
   nothing arrives, and what is sent goes nowhere. Only the calls Qtractor makes are here; the
   rest of ALSA (the MIDI event coder among it) stays the system's. */
#include <alsa/asoundlib.h>

#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* asoundlib.h names this type and the info types below without giving their layouts, so the fields
   are free to choose. Callers hold pointers and learn the sizes of the info blocks from the
   _sizeof functions. */
struct _snd_seq
{
    /* Both ends stay open until snd_seq_close: with the write end closed, poll would report a
       hang-up on the read end. */
    int readEnd, writeEnd; /* never written: a descriptor to poll that stays quiet */
    /* Next numbers to hand out, starting at 0 and only counting up; deleting a port or freeing a
       queue gives no number back. */
    int nextPort, nextQueue;
};

struct _snd_seq_client_info
{
    int client;
    char name[64];
};

/* No function here writes capability or name, so they read as whatever the caller's block held,
   zeros in a cleared one. */
struct _snd_seq_port_info
{
    snd_seq_addr_t addr;
    unsigned int capability;
    char name[64];
};

struct _snd_seq_port_subscribe
{
    snd_seq_addr_t sender, dest;
};

struct _snd_seq_query_subscribe
{
    snd_seq_addr_t root, addr;
    int index, type;
};

struct _snd_seq_queue_status
{
    snd_seq_tick_time_t tick;
};

/* Lives in the caller's block; the queue itself has no copy of these values. */
struct _snd_seq_queue_tempo
{
    unsigned int tempo, skew;
    int ppq;
};

struct _snd_seq_queue_timer
{
    int type;
};

struct _snd_seq_remove_events
{
    unsigned int condition;
    int queue, channel, tag;
};

enum
{
    /* Must stay within 255, because the client field of a sequencer address is one unsigned char. */
    standInClient = 128,
    /* Serves as both the skew and its base, so the ratio is 65536 / 65536 = 1 and the queue reads
       as running at nominal speed. */
    skewBase = 0x10000
};

int snd_seq_open(snd_seq_t** handle, const char* name, int streams, int mode)
{
    (void)name;
    (void)streams;
    (void)mode;
    /* Zeroed memory is what makes the first port and the first queue number 0. */
    snd_seq_t* seq = calloc(1, sizeof *seq);
    int fds[2];
    /* If calloc fails, the || stops before pipe, so no descriptors are left open. */
    if (seq == NULL || pipe(fds) != 0)
    {
        /* Reached with NULL or with a block whose pipe failed; free accepts both. *handle is left
           untouched, and either failure is reported as -ENOMEM. */
        free(seq);
        return -ENOMEM;
    }
    seq->readEnd = fds[0];
    seq->writeEnd = fds[1];
    *handle = seq;
    return 0;
}

/* Ends the handle's life: both descriptors and the block go, so a descriptor handed out for
   polling must not be used afterwards. */
int snd_seq_close(snd_seq_t* seq)
{
    close(seq->readEnd);
    close(seq->writeEnd);
    free(seq);
    return 0;
}

int snd_seq_client_id(snd_seq_t* seq)
{
    (void)seq;
    return standInClient;
}

int snd_seq_set_client_name(snd_seq_t* seq, const char* name)
{
    (void)seq;
    (void)name;
    return 0;
}

/* Callers size their pollfd array from this, so it has to match the single entry
   snd_seq_poll_descriptors fills. */
int snd_seq_poll_descriptors_count(snd_seq_t* seq, short events)
{
    (void)seq;
    (void)events;
    return 1;
}

int snd_seq_poll_descriptors(snd_seq_t* seq, struct pollfd* pfds, unsigned int space, short events)
{
    /* With no room nothing is written and the count returned is 0. */
    if (space < 1)
        return 0;
    /* No byte ever enters the pipe, so a poll for input on this descriptor sleeps until its
       timeout instead of spinning. */
    pfds[0].fd = seq->readEnd;
    pfds[0].events = events;
    pfds[0].revents = 0;
    return 1;
}

int snd_seq_create_simple_port(snd_seq_t* seq, const char* name, unsigned int caps, unsigned int type)
{
    (void)name;
    (void)caps;
    (void)type;
    /* Returns the number before the increment: three calls give 0, 1 and 2. */
    return seq->nextPort++;
}

int snd_seq_delete_simple_port(snd_seq_t* seq, int port)
{
    (void)seq;
    (void)port;
    return 0;
}

int snd_seq_alloc_queue(snd_seq_t* seq)
{
    return seq->nextQueue++;
}

int snd_seq_free_queue(snd_seq_t* seq, int q)
{
    (void)seq;
    (void)q;
    return 0;
}

/* Start, stop and any other control succeed without effect; the tick read by
   snd_seq_get_queue_status remains 0. */
int snd_seq_control_queue(snd_seq_t* seq, int q, int type, int value, snd_seq_event_t* ev)
{
    (void)seq;
    (void)q;
    (void)type;
    (void)value;
    (void)ev;
    return 0;
}

/* Zero tells the caller that no output is left pending, so a loop that drains until done ends at
   once. */
int snd_seq_drain_output(snd_seq_t* seq)
{
    (void)seq;
    return 0;
}

int snd_seq_drop_input(snd_seq_t* seq)
{
    (void)seq;
    return 0;
}

int snd_seq_drop_output(snd_seq_t* seq)
{
    (void)seq;
    return 0;
}

/* Returns at once even if the handle was opened in blocking mode, since snd_seq_open drops the
   mode. *ev is NULL, so the result must be checked before the event is used. */
int snd_seq_event_input(snd_seq_t* seq, snd_seq_event_t** ev)
{
    (void)seq;
    *ev = NULL;
    return -EAGAIN;
}

int snd_seq_event_input_pending(snd_seq_t* seq, int fetch)
{
    (void)seq;
    (void)fetch;
    return 0;
}

/* The event is neither kept nor changed, so the caller may reuse it straight away. */
int snd_seq_event_output(snd_seq_t* seq, snd_seq_event_t* ev)
{
    (void)seq;
    (void)ev;
    return 0;
}

int snd_seq_event_output_direct(snd_seq_t* seq, snd_seq_event_t* ev)
{
    (void)seq;
    (void)ev;
    return 0;
}

/* snd_seq_event_input hands out no event, so there is nothing to release here. */
int snd_seq_free_event(snd_seq_event_t* ev)
{
    (void)ev;
    return 0;
}

/* Clients and ports: this client alone, and no port that anybody else has. */
size_t snd_seq_client_info_sizeof(void)
{
    return sizeof(struct _snd_seq_client_info);
}

int snd_seq_client_info_get_client(const snd_seq_client_info_t* info)
{
    return info->client;
}

void snd_seq_client_info_set_client(snd_seq_client_info_t* info, int client)
{
    info->client = client;
}

const char* snd_seq_client_info_get_name(snd_seq_client_info_t* info)
{
    return info->name;
}

int snd_seq_get_any_client_info(snd_seq_t* seq, int client, snd_seq_client_info_t* info)
{
    (void)seq;
    /* Any other client number is unknown, and info is then left as it was. */
    if (client != standInClient)
        return -ENOENT;
    info->client = client;
    /* Takes 9 of the 64 bytes, terminator included; a longer name has to fit as well. */
    strcpy(info->name, "Qtractor");
    return 0;
}

/* Ends a caller's walk over the clients at its first step; not even this client is listed. */
int snd_seq_query_next_client(snd_seq_t* seq, snd_seq_client_info_t* info)
{
    (void)seq;
    (void)info;
    return -ENOENT;
}

size_t snd_seq_port_info_sizeof(void)
{
    return sizeof(struct _snd_seq_port_info);
}

unsigned int snd_seq_port_info_get_capability(const snd_seq_port_info_t* info)
{
    return info->capability;
}

const char* snd_seq_port_info_get_name(const snd_seq_port_info_t* info)
{
    return info->name;
}

int snd_seq_port_info_get_port(const snd_seq_port_info_t* info)
{
    return info->addr.port;
}

void snd_seq_port_info_set_client(snd_seq_port_info_t* info, int client)
{
    /* Address fields hold one byte: 128 fits, while 256 would be stored as 0. */
    info->addr.client = (unsigned char)client;
}

void snd_seq_port_info_set_port(snd_seq_port_info_t* info, int port)
{
    info->addr.port = (unsigned char)port;
}

void snd_seq_port_info_set_timestamp_queue(snd_seq_port_info_t* info, int queue)
{
    (void)info;
    (void)queue;
}

void snd_seq_port_info_set_timestamp_real(snd_seq_port_info_t* info, int realtime)
{
    (void)info;
    (void)realtime;
}

void snd_seq_port_info_set_timestamping(snd_seq_port_info_t* info, int enable)
{
    (void)info;
    (void)enable;
}

/* Answers for any port number, whether it was created or not, and fills in the address alone. */
int snd_seq_get_port_info(snd_seq_t* seq, int port, snd_seq_port_info_t* info)
{
    (void)seq;
    info->addr.client = standInClient;
    info->addr.port = (unsigned char)port;
    return 0;
}

int snd_seq_get_any_port_info(snd_seq_t* seq, int client, int port, snd_seq_port_info_t* info)
{
    (void)seq;
    /* Unlike snd_seq_get_port_info, the caller names the client here, so a foreign one has to be
       refused. */
    if (client != standInClient)
        return -ENOENT;
    info->addr.client = (unsigned char)client;
    info->addr.port = (unsigned char)port;
    return 0;
}

int snd_seq_set_port_info(snd_seq_t* seq, int port, snd_seq_port_info_t* info)
{
    (void)seq;
    (void)port;
    (void)info;
    return 0;
}

/* Ends a walk over ports at once for whichever client is set in info, this one's own ports
   included. */
int snd_seq_query_next_port(snd_seq_t* seq, snd_seq_port_info_t* info)
{
    (void)seq;
    (void)info;
    return -ENOENT;
}

/* Subscriptions: accepted, and none to list. */
size_t snd_seq_port_subscribe_sizeof(void)
{
    return sizeof(struct _snd_seq_port_subscribe);
}

void snd_seq_port_subscribe_set_dest(snd_seq_port_subscribe_t* info, const snd_seq_addr_t* addr)
{
    /* The address is copied by value, so the caller's addr need not outlive the call. */
    info->dest = *addr;
}

void snd_seq_port_subscribe_set_sender(snd_seq_port_subscribe_t* info, const snd_seq_addr_t* addr)
{
    info->sender = *addr;
}

/* Success is reported but nothing is recorded, so a later snd_seq_query_port_subscribers still
   finds no subscriber. */
int snd_seq_subscribe_port(snd_seq_t* seq, snd_seq_port_subscribe_t* sub)
{
    (void)seq;
    (void)sub;
    return 0;
}

int snd_seq_unsubscribe_port(snd_seq_t* seq, snd_seq_port_subscribe_t* sub)
{
    (void)seq;
    (void)sub;
    return 0;
}

size_t snd_seq_query_subscribe_sizeof(void)
{
    return sizeof(struct _snd_seq_query_subscribe);
}

const snd_seq_addr_t* snd_seq_query_subscribe_get_addr(const snd_seq_query_subscribe_t* info)
{
    /* Points into the caller's block and is valid only as long as that block is. */
    return &info->addr;
}

int snd_seq_query_subscribe_get_index(const snd_seq_query_subscribe_t* info)
{
    return info->index;
}

void snd_seq_query_subscribe_set_index(snd_seq_query_subscribe_t* info, int index)
{
    info->index = index;
}

void snd_seq_query_subscribe_set_root(snd_seq_query_subscribe_t* info, const snd_seq_addr_t* addr)
{
    info->root = *addr;
}

void snd_seq_query_subscribe_set_type(snd_seq_query_subscribe_t* info, snd_seq_query_subs_type_t type)
{
    info->type = (int)type;
}

/* A caller that raises the index until the query fails stops at its first query, whatever root and
   type it set. */
int snd_seq_query_port_subscribers(snd_seq_t* seq, snd_seq_query_subscribe_t* subs)
{
    (void)seq;
    (void)subs;
    return -ENOENT;
}

/* Queues: a tempo and a timer that are kept, a clock that stands. */
size_t snd_seq_queue_status_sizeof(void)
{
    return sizeof(struct _snd_seq_queue_status);
}

snd_seq_tick_time_t snd_seq_queue_status_get_tick_time(const snd_seq_queue_status_t* info)
{
    return info->tick;
}

int snd_seq_get_queue_status(snd_seq_t* seq, int q, snd_seq_queue_status_t* status)
{
    (void)seq;
    (void)q;
    /* The tick is 0 at every query, so code that waits for the queue to advance would wait
       forever. */
    status->tick = 0;
    return 0;
}

size_t snd_seq_queue_tempo_sizeof(void)
{
    return sizeof(struct _snd_seq_queue_tempo);
}

unsigned int snd_seq_queue_tempo_get_skew(const snd_seq_queue_tempo_t* info)
{
    return info->skew;
}

unsigned int snd_seq_queue_tempo_get_skew_base(const snd_seq_queue_tempo_t* info)
{
    (void)info;
    /* A skew is read relative to this base; it has to be the value snd_seq_get_queue_tempo puts in
       skew for the ratio to be 1. */
    return skewBase;
}

void snd_seq_queue_tempo_set_ppq(snd_seq_queue_tempo_t* info, int ppq)
{
    info->ppq = ppq;
}

void snd_seq_queue_tempo_set_skew(snd_seq_queue_tempo_t* info, unsigned int skew)
{
    info->skew = skew;
}

void snd_seq_queue_tempo_set_tempo(snd_seq_queue_tempo_t* info, unsigned int tempo)
{
    info->tempo = tempo;
}

int snd_seq_get_queue_tempo(snd_seq_t* seq, int q, snd_seq_queue_tempo_t* tempo)
{
    (void)seq;
    (void)q;
    /* Only skew is filled in; tempo and ppq keep what the caller's block held. */
    tempo->skew = skewBase;
    return 0;
}

/* Nothing is taken from the block: after setting a skew of 0x8000, snd_seq_get_queue_tempo still
   gives 0x10000. */
int snd_seq_set_queue_tempo(snd_seq_t* seq, int q, snd_seq_queue_tempo_t* tempo)
{
    (void)seq;
    (void)q;
    (void)tempo;
    return 0;
}

size_t snd_seq_queue_timer_sizeof(void)
{
    return sizeof(struct _snd_seq_queue_timer);
}

/* The id is dropped, as no real timer is ever attached to the queue. */
void snd_seq_queue_timer_set_id(snd_seq_queue_timer_t* info, const snd_timer_id_t* id)
{
    (void)info;
    (void)id;
}

void snd_seq_queue_timer_set_type(snd_seq_queue_timer_t* info, snd_seq_queue_timer_type_t type)
{
    info->type = (int)type;
}

int snd_seq_set_queue_timer(snd_seq_t* seq, int q, snd_seq_queue_timer_t* timer)
{
    (void)seq;
    (void)q;
    (void)timer;
    return 0;
}

/* Removing scheduled events: there are none. */
size_t snd_seq_remove_events_sizeof(void)
{
    return sizeof(struct _snd_seq_remove_events);
}

void snd_seq_remove_events_set_channel(snd_seq_remove_events_t* info, int channel)
{
    info->channel = channel;
}

void snd_seq_remove_events_set_condition(snd_seq_remove_events_t* info, unsigned int flags)
{
    info->condition = flags;
}

void snd_seq_remove_events_set_queue(snd_seq_remove_events_t* info, int queue)
{
    info->queue = queue;
}

void snd_seq_remove_events_set_tag(snd_seq_remove_events_t* info, int tag)
{
    info->tag = tag;
}

/* The time is dropped, unlike the other criteria, and the struct has no field for it. */
void snd_seq_remove_events_set_time(snd_seq_remove_events_t* info, const snd_seq_timestamp_t* time)
{
    (void)info;
    (void)time;
}

/* Succeeds without looking at the criteria, since sent events are not stored and none can match. */
int snd_seq_remove_events(snd_seq_t* seq, snd_seq_remove_events_t* info)
{
    (void)seq;
    (void)info;
    return 0;
}
