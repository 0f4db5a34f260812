#!/usr/bin/python3
"""Trains the transliteration model on the pairs of make_pairs.py and exports "xlit-model.bin".

Run with Debian's interpreter and python3-torch. Every --checkpoint-every steps it saves
checkpoint.pt and exports model-<step>.bin into --work, so a usable model exists before the end;
the last step writes the final file to --out.

Sampling: each epoch takes every pair of Hindi, Marathi and Bengali, Tamil, Punjabi and Oriya
pairs three times (their dictionaries are small), and at most --cap pairs of each other language.
"""

import os

# Debian's torch runs matrix products through OpenBLAS, whose own thread pool would sit on top of
# torch's: one BLAS thread inside each of torch's threads is the fastest on a shared machine.
os.environ.setdefault("OPENBLAS_NUM_THREADS", "1")
os.environ.setdefault("OMP_WAIT_POLICY", "PASSIVE")

import argparse  # noqa: E402
import json  # noqa: E402
import math  # noqa: E402
import random  # noqa: E402
import sys  # noqa: E402
import time  # noqa: E402

import torch  # noqa: E402
import torch.nn.functional as F  # noqa: E402

import xlit_sources  # noqa: E402
from xlit_torch import EOS, LETTERS, PAD, SPECIALS, XlitTransformer

OVERSAMPLED = ("ta", "pa", "or")
FULL = ("hi", "mr", "bn")


def read_pairs(path):
    pairs = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            lang, latin, word = line.rstrip("\n").split("\t")
            pairs.append((lang, latin, word))
    return pairs


def vocabularies(pairs):
    src = SPECIALS + LETTERS + ["__%s__" % lang for lang in xlit_sources.LANGUAGES]
    chars = sorted({c for _, _, word in pairs for c in word})
    return src, SPECIALS + chars


def epoch_pairs(by_lang, cap, rng):
    out = []
    for lang, pairs in by_lang.items():
        if lang in FULL:
            out += pairs
        elif lang in OVERSAMPLED:
            out += pairs * 3
        else:
            out += rng.sample(pairs, min(cap, len(pairs)))
    rng.shuffle(out)
    return out


def batches(pairs, src_index, tgt_index, batch_size):
    # Similar lengths together, batches in random order.
    chunk = batch_size * 50
    result = []
    for start in range(0, len(pairs), chunk):
        part = sorted(pairs[start:start + chunk], key=lambda p: (len(p[1]), len(p[2])))
        for b in range(0, len(part), batch_size):
            result.append(part[b:b + batch_size])
    random.shuffle(result)
    for group in result:
        src = [[src_index["__%s__" % lang]] + [src_index[c] for c in latin] + [EOS]
               for lang, latin, _ in group]
        tgt = [[tgt_index[c] for c in word] + [EOS] for _, _, word in group]
        yield pad(src), pad([[EOS] + t[:-1] for t in tgt]), pad(tgt)


def pad(rows):
    n = max(len(r) for r in rows)
    return torch.tensor([r + [PAD] * (n - len(r)) for r in rows])


@torch.no_grad()
def greedy_accuracy(model, samples, src_index, tgt_index):
    """Top-1 greedy exact match over (lang, latin, word) samples, batched."""
    model.eval()
    right = 0
    for start in range(0, len(samples), 256):
        group = samples[start:start + 256]
        src = pad([[src_index["__%s__" % lang]] + [src_index[c] for c in latin] + [EOS]
                   for lang, latin, _ in group])
        memory, mask = model.encode(src)
        prev = torch.full((len(group), 1), EOS)
        done = torch.zeros(len(group), dtype=torch.bool)
        for _ in range(40):
            logits = model.decode(memory, mask, prev)[:, -1]
            logits[:, PAD] = float("-inf")
            nxt = logits.argmax(-1)
            nxt = torch.where(done, torch.full_like(nxt, PAD), nxt)
            prev = torch.cat([prev, nxt[:, None]], 1)
            done |= nxt == EOS
            if done.all():
                break
        for row, (_, _, word) in zip(prev.tolist(), group):
            out = []
            for t in row[1:]:
                if t in (EOS, PAD):
                    break
                out.append(model.tgt_vocab[t])
            right += "".join(out) == word
    model.train()
    return right / max(1, len(samples))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--pairs", required=True, help="directory with train.tsv and heldout.tsv")
    parser.add_argument("--work", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--d", type=int, default=128)
    parser.add_argument("--heads", type=int, default=4)
    parser.add_argument("--ffn", type=int, default=512)
    parser.add_argument("--enc-layers", type=int, default=3)
    parser.add_argument("--dec-layers", type=int, default=2)
    parser.add_argument("--dropout", type=float, default=0.1)
    parser.add_argument("--batch", type=int, default=256)
    parser.add_argument("--lr", type=float, default=2e-3)
    parser.add_argument("--warmup", type=int, default=1500)
    parser.add_argument("--max-steps", type=int, required=True)
    parser.add_argument("--minutes", type=float, default=0,
                        help="also end after this much time: the schedule then follows the clock "
                             "when that is further along than the step count")
    parser.add_argument("--cap", type=int, default=60000)
    parser.add_argument("--checkpoint-every", type=int, default=2000)
    parser.add_argument("--threads", type=int, default=6)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--resume", action="store_true")
    parser.add_argument("--bf16", action="store_true",
                        help="run the matrix products in bfloat16 (torch's CPU autocast, through "
                             "oneDNN): several times the pairs a second on a CPU with AVX512-BF16; "
                             "the weights and the optimizer stay in float32")
    args = parser.parse_args()

    torch.set_num_threads(args.threads)
    torch.manual_seed(args.seed)
    random.seed(args.seed)
    rng = random.Random(args.seed)
    os.makedirs(args.work, exist_ok=True)

    train = read_pairs(os.path.join(args.pairs, "train.tsv"))
    held = read_pairs(os.path.join(args.pairs, "heldout.tsv"))
    src_vocab, tgt_vocab = vocabularies(train + held)
    src_index = {s: i for i, s in enumerate(src_vocab)}
    tgt_index = {s: i for i, s in enumerate(tgt_vocab)}
    by_lang = {}
    for p in train:
        by_lang.setdefault(p[0], []).append(p)
    probe = []
    for lang in ("hi", "mr", "bn", "ta", "te"):
        rows = [p for p in held if p[0] == lang]
        probe += random.Random(7).sample(rows, min(100, len(rows)))

    model = XlitTransformer(src_vocab, tgt_vocab, d=args.d, heads=args.heads, ffn=args.ffn,
                            enc_layers=args.enc_layers, dec_layers=args.dec_layers,
                            dropout=args.dropout)
    optimizer = torch.optim.Adam(model.parameters(), lr=args.lr, betas=(0.9, 0.98), eps=1e-8)
    step = 0
    ckpt_path = os.path.join(args.work, "checkpoint.pt")
    if args.resume and os.path.exists(ckpt_path):
        ckpt = torch.load(ckpt_path)
        model.load_state_dict(ckpt["model"])
        optimizer.load_state_dict(ckpt["optimizer"])
        step = ckpt["step"]

    def progress_at(s):
        by_steps = (s - args.warmup) / max(1, args.max_steps - args.warmup)
        if args.minutes <= 0 or s < args.warmup:
            return by_steps
        by_clock = (time.time() - start) / (60 * args.minutes)
        return max(by_steps, by_clock)

    def learning_rate(s):
        if s < args.warmup:
            return args.lr * (s + 1) / args.warmup
        progress = progress_at(s)
        return args.lr * (0.02 + 0.98 * 0.5 * (1 + math.cos(math.pi * min(1.0, progress))))

    def save(final=False):
        ckpt = {"model": model.state_dict(), "optimizer": optimizer.state_dict(), "step": step,
                "args": vars(args), "src_vocab": src_vocab, "tgt_vocab": tgt_vocab}
        torch.save(ckpt, ckpt_path + ".tmp")
        os.replace(ckpt_path + ".tmp", ckpt_path)
        model.eval()
        model.export(os.path.join(args.work, "model-%d.bin" % step))
        if final:
            model.export(args.out)
        model.train()

    model.train()
    start = time.time()
    print("pairs %d, source symbols %d, target symbols %d, parameters %d" %
          (len(train), len(src_vocab), len(tgt_vocab), sum(p.numel() for p in model.parameters())),
          flush=True)
    seen = 0
    loss_sum, loss_n = 0.0, 0
    while step < args.max_steps:
        for src, prev, tgt in batches(epoch_pairs(by_lang, args.cap, rng), src_index, tgt_index,
                                      args.batch):
            for group in optimizer.param_groups:
                group["lr"] = learning_rate(step)
            with torch.autocast("cpu", dtype=torch.bfloat16, enabled=args.bf16):
                logits = model(src, prev)
            loss = F.cross_entropy(logits.float().reshape(-1, logits.shape[-1]), tgt.reshape(-1),
                                   ignore_index=PAD, label_smoothing=0.1)
            optimizer.zero_grad()
            loss.backward()
            torch.nn.utils.clip_grad_norm_(model.parameters(), 1.0)
            optimizer.step()
            step += 1
            seen += src.shape[0]
            loss_sum += loss.item()
            loss_n += 1
            finished = step >= args.max_steps or (args.minutes > 0 and progress_at(step) >= 1.0)
            if step % 50 == 0:
                elapsed = time.time() - start
                print("step %d loss %.4f lr %.2e %.0f pairs/s %.0fs" %
                      (step, loss_sum / loss_n, learning_rate(step), seen / elapsed, elapsed),
                      flush=True)
                loss_sum, loss_n = 0.0, 0
            if step % args.checkpoint_every == 0 or finished:
                save(final=finished)
                acc = {lang: greedy_accuracy(model, [p for p in probe if p[0] == lang],
                                             src_index, tgt_index)
                       for lang in ("hi", "mr", "bn", "ta", "te")}
                print("checkpoint %d greedy held-out top-1 %s" % (step, json.dumps(acc)), flush=True)
            if finished:
                print("finished at step %d after %.0fs" % (step, time.time() - start), flush=True)
                return


if __name__ == "__main__":
    main()
