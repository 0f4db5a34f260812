"""The transliteration transformer in PyTorch, with exactly the arithmetic the engine runs.

Module names follow the tensor names of "xlit-model.bin", so the state dict exports as it is:
pre-norm layers, embeddings scaled by sqrt(d) plus fixed sinusoidal positions (row r for position
r - 2, the pad row zero), a normalisation of the embeddings, exact GELU, queries scaled after
projection, and an output projection without bias.
"""

import json
import math
import os
import struct
import sys

import numpy as np
import torch
import torch.nn as nn
import torch.nn.functional as F

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "xlit"))
import xlit_format  # noqa: E402

SPECIALS = ["<s>", "<pad>", "</s>", "<unk>"]
PAD, EOS, UNK = 1, 2, 3
LETTERS = [chr(c) for c in range(ord("a"), ord("z") + 1)]


def position_table(d, rows=256):
    half = d // 2
    c = np.float32(-9.210340371976184 / (half - 1))
    j = np.arange(half, dtype=np.float32)
    freqs = np.exp(c * j).astype(np.float32)
    table = np.zeros((rows, d), dtype=np.float32)
    for r in range(rows):
        if r == PAD:
            continue
        a = (freqs * np.float32(r)).astype(np.float32)
        table[r, :half] = np.sin(a)
        table[r, half:] = np.cos(a)
    return torch.from_numpy(table)


class Attention(nn.Module):
    def __init__(self, d, heads):
        super().__init__()
        self.heads = heads
        self.scaling = 1.0 / math.sqrt(d // heads)
        self.q_proj = nn.Linear(d, d)
        self.k_proj = nn.Linear(d, d)
        self.v_proj = nn.Linear(d, d)
        self.out_proj = nn.Linear(d, d)

    def forward(self, x, memory, mask):
        """x [B, Lq, d], memory [B, Lk, d]; mask broadcastable to [B, 1, Lq, Lk], True = hidden."""
        b, lq, d = x.shape
        lk = memory.shape[1]
        h = self.heads
        q = (self.q_proj(x) * self.scaling).view(b, lq, h, -1).transpose(1, 2)
        k = self.k_proj(memory).view(b, lk, h, -1).transpose(1, 2)
        v = self.v_proj(memory).view(b, lk, h, -1).transpose(1, 2)
        s = q @ k.transpose(-1, -2)
        if mask is not None:
            s = s.masked_fill(mask, float("-inf"))
        p = torch.softmax(s, dim=-1)
        return self.out_proj((p @ v).transpose(1, 2).reshape(b, lq, d))


class EncoderLayer(nn.Module):
    def __init__(self, d, heads, ffn, dropout):
        super().__init__()
        self.self_attn_layer_norm = nn.LayerNorm(d)
        self.self_attn = Attention(d, heads)
        self.final_layer_norm = nn.LayerNorm(d)
        self.fc1 = nn.Linear(d, ffn)
        self.fc2 = nn.Linear(ffn, d)
        self.dropout = dropout

    def forward(self, x, pad_mask):
        h = self.self_attn_layer_norm(x)
        x = x + F.dropout(self.self_attn(h, h, pad_mask), self.dropout, self.training)
        h = self.final_layer_norm(x)
        h = F.dropout(F.gelu(self.fc1(h)), self.dropout, self.training)
        return x + F.dropout(self.fc2(h), self.dropout, self.training)


class DecoderLayer(nn.Module):
    def __init__(self, d, heads, ffn, dropout):
        super().__init__()
        self.self_attn_layer_norm = nn.LayerNorm(d)
        self.self_attn = Attention(d, heads)
        self.encoder_attn_layer_norm = nn.LayerNorm(d)
        self.encoder_attn = Attention(d, heads)
        self.final_layer_norm = nn.LayerNorm(d)
        self.fc1 = nn.Linear(d, ffn)
        self.fc2 = nn.Linear(ffn, d)
        self.dropout = dropout

    def forward(self, x, memory, causal_mask, memory_mask):
        h = self.self_attn_layer_norm(x)
        x = x + F.dropout(self.self_attn(h, h, causal_mask), self.dropout, self.training)
        h = self.encoder_attn_layer_norm(x)
        x = x + F.dropout(self.encoder_attn(h, memory, memory_mask), self.dropout, self.training)
        h = self.final_layer_norm(x)
        h = F.dropout(F.gelu(self.fc1(h)), self.dropout, self.training)
        return x + F.dropout(self.fc2(h), self.dropout, self.training)


class Side(nn.Module):
    pass


class XlitTransformer(nn.Module):
    def __init__(self, src_vocab, tgt_vocab, d=256, heads=4, ffn=1024, enc_layers=3,
                 dec_layers=3, dropout=0.1):
        super().__init__()
        self.src_vocab = list(src_vocab)
        self.tgt_vocab = list(tgt_vocab)
        self.d = d
        self.heads = heads
        self.ffn = ffn
        self.embed_scale = math.sqrt(d)
        self.dropout = dropout
        self.encoder = Side()
        self.encoder.embed_tokens = nn.Embedding(len(src_vocab), d, padding_idx=PAD)
        self.encoder.layernorm_embedding = nn.LayerNorm(d)
        self.encoder.layers = nn.ModuleList(
            [EncoderLayer(d, heads, ffn, dropout) for _ in range(enc_layers)])
        self.encoder.layer_norm = nn.LayerNorm(d)
        self.decoder = Side()
        self.decoder.embed_tokens = nn.Embedding(len(tgt_vocab), d, padding_idx=PAD)
        self.decoder.layernorm_embedding = nn.LayerNorm(d)
        self.decoder.layers = nn.ModuleList(
            [DecoderLayer(d, heads, ffn, dropout) for _ in range(dec_layers)])
        self.decoder.layer_norm = nn.LayerNorm(d)
        self.decoder.output_projection = nn.Linear(d, len(tgt_vocab), bias=False)
        self.register_buffer("positions", position_table(d), persistent=False)
        for emb in (self.encoder.embed_tokens, self.decoder.embed_tokens):
            nn.init.normal_(emb.weight, 0.0, d ** -0.5)
            with torch.no_grad():
                emb.weight[PAD].zero_()
        nn.init.normal_(self.decoder.output_projection.weight, 0.0, d ** -0.5)

    def _embed(self, side, tokens):
        n = tokens.shape[1]
        index = torch.arange(2, n + 2).unsqueeze(0).expand_as(tokens)
        index = torch.where(tokens == PAD, torch.full_like(index, PAD), index)
        x = self.embed_scale * side.embed_tokens(tokens) + self.positions[index]
        x = side.layernorm_embedding(x)
        return F.dropout(x, self.dropout, self.training)

    def encode(self, src):
        pad_mask = (src == PAD)[:, None, None, :]
        x = self._embed(self.encoder, src)
        for layer in self.encoder.layers:
            x = layer(x, pad_mask)
        return self.encoder.layer_norm(x), pad_mask

    def decode(self, memory, memory_mask, prev):
        n = prev.shape[1]
        causal = torch.triu(torch.ones(n, n, dtype=torch.bool), diagonal=1)[None, None]
        x = self._embed(self.decoder, prev)
        for layer in self.decoder.layers:
            x = layer(x, memory, causal, memory_mask)
        x = self.decoder.layer_norm(x)
        return self.decoder.output_projection(x)

    def forward(self, src, prev):
        memory, mask = self.encode(src)
        return self.decode(memory, mask, prev)

    def config(self):
        return {
            "activation_fn": "gelu",
            "encoder_normalize_before": True, "decoder_normalize_before": True,
            "layernorm_embedding": True, "no_scale_embedding": False,
            "encoder_learned_pos": False, "decoder_learned_pos": False,
            "no_token_positional_embeddings": False,
            "share_decoder_input_output_embed": False, "share_all_embeddings": False,
            "encoder_embed_dim": self.d, "decoder_embed_dim": self.d,
            "encoder_attention_heads": self.heads, "decoder_attention_heads": self.heads,
            "encoder_ffn_embed_dim": self.ffn, "decoder_ffn_embed_dim": self.ffn,
            "encoder_layers": len(self.encoder.layers),
            "decoder_layers": len(self.decoder.layers),
            "special_ids": {"pad": PAD, "eos": EOS, "unk": UNK},
        }

    def export(self, path, extra=None):
        """Writes the model as "xlit-model.bin" with binary16 tensors."""
        state = self.state_dict()
        tensors = {}
        for name, shape in xlit_format.required_tensors(self.config(), len(self.src_vocab),
                                                        len(self.tgt_vocab)):
            t = state[name].detach().float().numpy()
            assert list(t.shape) == shape, (name, t.shape, shape)
            tensors[name] = np.clip(t, -65504, 65504).astype(np.float16)
        entries, data = xlit_format.layout_tensors(tensors)
        header = {"config": self.config(), "tensors": entries, "src_vocab": self.src_vocab,
                  "tgt_vocab": self.tgt_vocab}
        if extra:
            header.update(extra)
        tmp = path + ".tmp"
        with open(tmp, "wb") as f:
            f.write(xlit_format.pack_model(header, data))
        os.replace(tmp, path)

    @classmethod
    def from_checkpoint(cls, checkpoint):
        a = checkpoint["args"]
        model = cls(checkpoint["src_vocab"], checkpoint["tgt_vocab"], d=a["d"], heads=a["heads"],
                    ffn=a["ffn"], enc_layers=a["enc_layers"], dec_layers=a["dec_layers"],
                    dropout=0.0)
        model.load_state_dict(checkpoint["model"])
        return model


def source_ids(model_src_index, lang, word):
    return [model_src_index["__%s__" % lang]] + [model_src_index.get(c, UNK) for c in word] + [EOS]


@torch.no_grad()
def beam_search(model, src_index, lang, word, beam=4, max_steps=40):
    """A plain beam search of width 4 with length-normalised finished scores, for evaluation."""
    src = torch.tensor([source_ids(src_index, lang, word)])
    memory, mask = model.encode(src)
    live = [([], 0.0)]
    finished = []
    for step in range(max_steps + 1):
        prev = torch.tensor([[EOS] + toks for toks, _ in live])
        logits = model.decode(memory.expand(len(live), -1, -1), mask, prev)[:, -1]
        lp = torch.log_softmax(logits.double(), dim=-1)
        lp[:, PAD] = float("-inf")
        if step == 0:
            lp[:, EOS] = float("-inf")
        scores = lp + torch.tensor([s for _, s in live], dtype=torch.float64)[:, None]
        flat = scores.flatten()
        top = torch.topk(flat, min(2 * beam, flat.numel()))
        t = lp.shape[1]
        new = []
        for rank, (value, e) in enumerate(zip(top.values.tolist(), top.indices.tolist())):
            b, tok = divmod(e, t)
            if tok == EOS:
                if rank < beam and len(finished) < beam and value != float("-inf"):
                    finished.append((live[b][0], value / (step + 1)))
            elif len(new) < beam:
                new.append((live[b][0] + [tok], value))
        if len(finished) >= beam or not new:
            break
        live = new
    finished.sort(key=lambda f: -f[1])
    return [("".join(model.tgt_vocab[i] for i in toks), math.exp(s)) for toks, s in finished]
